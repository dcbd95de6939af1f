/*
 * Rasterises glyphs into a CPU-side picture and mirrors that picture into one GL texture. A lookup
 * goes through the glyph map first and bakes on a miss, which writes pixels, moves the pen along
 * the current row and sets the dirty flag. Nothing baked reaches the texture until upload(), so it
 * belongs after a batch's lookups and before its drawing. init() has to succeed before any lookup,
 * with a GL context current.
 */
#include "app/FontAtlas.h"

#include <algorithm>
#include <array>

#include "engine/log/Log.h"

namespace app {
namespace {

/// The sizes glyphs are baked at, in pixels; a glyph takes the smallest at least as large as
/// asked (or the largest).
constexpr std::array<int, 9> kBakeSizes{12, 16, 22, 30, 40, 54, 72, 96, 128};
/// Empty pixels around each glyph, so neighbours never bleed into each other when scaled.
constexpr int kPadding = 2;

// A request for 23 pixels bakes at 30 and is drawn smaller; one for 200 gets 128 and is drawn
// larger.
int bakeSize(float pixelSize) {
    for (int size : kBakeSizes) {
        if (static_cast<float>(size) >= pixelSize) {
            return size;
        }
    }
    return kBakeSizes.back();
}

}  // namespace

// The texture name stays 0 unless init() got past loading the fonts; otherwise the GL context must
// still be current here.
FontAtlas::~FontAtlas() {
    if (texture_ != 0) {
        glDeleteTextures(1, &texture_);
    }
}

bool FontAtlas::init() {
    if (!fonts_.load()) {
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&fonts_.regular().info, &ascent, &descent, &gap);
    // The font's descent is negative, so the subtraction gives the full height: 1900 and -500 give
    // 1900 / 2400, about 0.79. bake() scales by the same height, so the two agree.
    ascent_ = static_cast<float>(ascent) / static_cast<float>(ascent - descent);

    pixels_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    reset();
    return true;
}

void FontAtlas::reset() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    // The white block at the corner that plain rectangles sample.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // whiteU() and whiteV() point at the corner shared by the first four texels, so linear
            // filtering blends only white ones.
            pixels_[static_cast<std::size_t>(y * kAtlasSize + x)] = 255;
        }
    }
    glyphs_.clear();
    // The pen starts right of the white block, and the row height of 8 keeps the second row below
    // it even if the first holds only tiny glyphs.
    penX_ = 8;
    penY_ = 0;
    rowHeight_ = 8;
    dirty_ = true;
}

const Glyph& FontAtlas::glyph(char32_t codePoint, bool bold, float pixelSize) {
    const Key key{codePoint, bold, bakeSize(pixelSize)};
    const auto found = glyphs_.find(key);
    return found != glyphs_.end() ? found->second : bake(key);
}

const Glyph& FontAtlas::bake(const Key& key) {
    const auto [codePoint, bold, size] = key;
    const engine::FontSet::Found found = fonts_.find(codePoint, bold);
    const engine::FontSet::Font* font = found.font;
    const int index = found.index;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
    const float scale = static_cast<float>(size) / static_cast<float>(ascent - descent);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font->info, index, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&font->info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0;
    const int h = y1 - y0;
    // With the pen at 2020, a glyph 30 wide would end at 2052 with its padding, past 2048, so it
    // opens a new row.
    if (penX_ + w + kPadding > kAtlasSize) {
        penX_ = 8;
        penY_ += rowHeight_ + kPadding;
        rowHeight_ = 0;
    }
    // Tested after the row change, which may have moved the pen down, and before any pixel or
    // coordinate is written, since reset() moves the pen back. It also empties the map, ending
    // every reference handed out earlier.
    if (penY_ + h + kPadding > kAtlasSize) {
        engine::log("WARNING: glyph atlas full; baking again from empty");
        reset();
    }
    // A space has an empty box: nothing is drawn, but it is still stored for its advance.
    if (w > 0 && h > 0) {
        stbtt_MakeGlyphBitmap(&font->info,
                              &pixels_[static_cast<std::size_t>(penY_ * kAtlasSize + penX_)], w, h,
                              kAtlasSize, scale, scale, index);
    }
    Glyph g;
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    g.u0 = static_cast<float>(penX_) * inv;
    g.v0 = static_cast<float>(penY_) * inv;
    g.u1 = static_cast<float>(penX_ + w) * inv;
    g.v1 = static_cast<float>(penY_ + h) * inv;
    g.xOffset = static_cast<float>(x0);
    // Measured downwards from the baseline, so it is negative for a glyph that rises above it.
    g.yOffset = static_cast<float>(y0);
    g.width = static_cast<float>(w);
    g.height = static_cast<float>(h);
    g.advance = static_cast<float>(advance) * scale;
    g.bakedSize = static_cast<float>(size);
    penX_ += w + kPadding;
    rowHeight_ = std::max(rowHeight_, h);
    dirty_ = true;
    // Map entries do not move when others are added, so the reference holds until the next
    // reset().
    return glyphs_.emplace(key, g).first->second;
}

void FontAtlas::upload() {
    if (!dirty_) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSize, kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                    pixels_.data());
    dirty_ = false;
}

}  // namespace app
