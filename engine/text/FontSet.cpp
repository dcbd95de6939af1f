/*
 * Reads up to three font files into memory and answers which of them draws a code point. Loading
 * must succeed before find is called, since find uses the regular font without checking it.
 */
#include "engine/text/FontSet.h"

#include <fstream>
#include <iterator>

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kCjkPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

}  // namespace

bool FontSet::load(Font& font, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("WARNING: no font found at " + path);
        return false;
    }
    // The stbtt_fontinfo points into these bytes, so they must stay in place for as long as the
    // font is used.
    font.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Picks the first font of a collection such as the .ttc file; a plain font gives 0 and
    // unrecognised data gives -1.
    const int offset = stbtt_GetFontOffsetForIndex(font.data.data(), 0);
    font.loaded = offset >= 0 && stbtt_InitFont(&font.info, font.data.data(), offset) != 0;
    if (!font.loaded) {
        log("WARNING: the font at " + path + " cannot be read");
    }
    return font.loaded;
}

bool FontSet::load() {
    if (!load(regular_, kRegularPath)) {
        return false;
    }
    static_cast<void>(load(bold_, kBoldPath));
    static_cast<void>(load(cjk_, kCjkPath));
    return true;
}

// Without a loaded bold font, bold text takes the regular one. The fallback is used only when it
// really has the glyph.
FontSet::Found FontSet::find(char32_t codePoint, bool bold) const {
    const Font* font = bold && bold_.loaded ? &bold_ : &regular_;
    const int index = stbtt_FindGlyphIndex(&font->info, static_cast<int>(codePoint));
    if (index == 0 && cjk_.loaded) {
        const int fallback = stbtt_FindGlyphIndex(&cjk_.info, static_cast<int>(codePoint));
        if (fallback != 0) {
            return {&cjk_, fallback};
        }
    }
    return {font, index};
}

bool FontSet::hasGlyph(char32_t codePoint) const {
    return regular_.loaded && find(codePoint, false).index != 0;
}

}  // namespace engine
