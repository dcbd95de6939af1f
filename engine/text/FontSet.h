#pragma once

#include <string>
#include <vector>

#include <stb_truetype.h>

namespace engine {

/// The fonts the game's text is drawn in: DejaVu Sans (regular and bold) with a CJK font as
/// the fallback for what DejaVu lacks (the game's Chinese texts, Japanese and Korean names).
/// Loading reads the font files only; nothing here needs a window, so tests and the asset
/// program ask the same set the app draws with.
class FontSet {
  public:
    /// One loaded font file.
    struct Font {
        std::vector<unsigned char> data;
        stbtt_fontinfo info{};
        bool loaded = false;
    };
    /// A code point's glyph: the font that has it and its index there (0, the font's
    /// "missing" box, when no font of the set has one).
    struct Found {
        const Font* font = nullptr;
        int index = 0;
    };

    FontSet() = default;
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    /// Loads the three fonts from their Debian places; false (logged) when the regular font is
    /// missing, which nothing can be drawn without.
    [[nodiscard]] bool load();
    /// The glyph for `codePoint`: from the bold or regular font, else from the fallback.
    Found find(char32_t codePoint, bool bold) const;
    /// Some font of the set has a glyph of its own for `codePoint`.
    bool hasGlyph(char32_t codePoint) const;
    const Font& regular() const { return regular_; }

  private:
    static bool load(Font& font, const std::string& path);

    Font regular_, bold_, cjk_;
};

}  // namespace engine
