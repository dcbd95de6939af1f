#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"

namespace engine {

/// A fixed advance per character (the `<mspace>` tag), in pixels or in em of the font size.
struct MonospaceAdvance {
    float value = 0.0f;
    bool inEm = false;
    bool operator==(const MonospaceAdvance&) const = default;
};

/// The style in force for a stretch of rich text. Unset fields fall back to the widget's own.
struct TextStyle {
    std::optional<Color> color;
    /// Font size in reference-canvas pixels.
    std::optional<float> size;
    std::optional<MonospaceAdvance> monospace;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const TextStyle&) const = default;
};

/// One piece of parsed rich text: a run of UTF-8 text in one style, or an inline sprite
/// (`sprite` is its index in the sprite sheet; the style's size and colour apply to it).
struct RichTextElement {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    std::string text;
    int sprite = -1;
    TextStyle style;
    bool operator==(const RichTextElement&) const = default;
};

/// The largest sprite index a `<sprite=N>` tag may carry; larger ones show literally.
inline constexpr int kMaxSpriteIndex = 65535;
/// The longest tag, brackets included; a '<' with no '>' within it is literal text.
inline constexpr std::size_t kMaxTagLength = 64;

/// Parses the game's rich text into runs and sprites, in reading order. Tags:
/// `<color=#rgb|#rrggbb|#rrggbbaa|name>` … `</color>`, `<b>`, `<i>`, `<u>` (each with its
/// closing tag), `<size=N>` … `</size>` (N pixels), `<mspace=N>` or `<mspace=Nem>` …
/// `</mspace>`, and `<sprite=N>`. Tag names and colour names are case-insensitive and values
/// may be in double quotes. Tags nest; a closing tag ends the latest open tag of its kind and
/// tags still open at the end simply end there. Between `<noparse>` and `</noparse>` (or the
/// end) everything is text, tags included. Anything else between '<' and '>' (an unknown
/// tag, a bad value, a closing tag with nothing open) is shown literally, as is a lone '<'.
/// Adjacent runs of the same style are merged; empty runs are left out.
std::vector<RichTextElement> parseRichText(std::string_view text);

/// `text` made to show exactly as written: every '<' wrapped in `<noparse>`.
std::string escapeRichText(std::string_view text);

/// The visible characters of `text`: the runs of parseRichText joined, sprites left out.
std::string stripTags(std::string_view text);

}  // namespace engine
