#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include <epoxy/gl.h>
#include "engine/text/FontSet.h"

namespace app {

/// One glyph in the atlas, in pixels of its baked size.
struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float xOffset = 0, yOffset = 0, width = 0, height = 0;
    float advance = 0;
    /// The size it was baked at; the caller scales to the size it draws.
    float bakedSize = 1;
};

/// Glyphs rasterised on demand by stb_truetype into one texture: DejaVu Sans (regular and
/// bold) with a CJK font as fallback for what DejaVu lacks (the game's Chinese texts).
/// Each glyph is baked at the nearest of a few sizes, so text stays crisp at any scale.
class FontAtlas {
  public:
    static constexpr int kAtlasSize = 2048;

    FontAtlas() = default;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    /// Loads the fonts and makes the texture; false (logged) when the main font is missing.
    [[nodiscard]] bool init();
    /// The glyph of `codePoint` for text of `pixelSize`, baking it first when needed.
    const Glyph& glyph(char32_t codePoint, bool bold, float pixelSize);
    /// The distance from the baseline to the top of a line, per pixel of font size.
    float ascent() const { return ascent_; }
    /// The texture coordinate of a white texel, for plain rectangles.
    float whiteU() const { return 1.0f / kAtlasSize; }
    float whiteV() const { return 1.0f / kAtlasSize; }
    GLuint texture() const { return texture_; }
    /// Sends the glyphs baked since the last call to the texture.
    void upload();

  private:
    using Key = std::tuple<char32_t, bool, int>;

    const Glyph& bake(const Key& key);
    void reset();

    engine::FontSet fonts_;
    std::map<Key, Glyph> glyphs_;
    std::vector<unsigned char> pixels_;
    GLuint texture_ = 0;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    bool dirty_ = false;
    float ascent_ = 0.8f;
};

}  // namespace app
