/*
 * Turns tagged text into styled runs and sprites in one left-to-right scan. parseRichText stops at
 * each '<', lets tagAt and splitTag decide whether a well-formed tag starts there, and passes a
 * tag to Builder, whose stacks and counters hold the style in force. Plain text is not copied as
 * it is scanned: it stays pending as a range of the input until a tag is recognised or the input
 * ends. A rejected tag therefore needs no special output, it simply remains in that range.
 * stripTags runs the same parser, so both agree on what counts as a tag.
 */
#include "engine/text/RichText.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

enum class TagKind { Color, Bold, Italic, Underline, Size, Monospace, Sprite };

struct Tag {
    TagKind kind = TagKind::Bold;
    bool closing = false;
    // A view into the parsed text, so a Tag must not outlive that text.
    std::string_view value;
    // Kept apart from `value` because "color=" has a value that is empty, while "color" has none.
    bool hasValue = false;
};

// Changes ASCII letters only and ignores the locale, so the bytes of UTF-8 sequences pass through
// untouched.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::optional<TagKind> kindOf(std::string_view name) {
    std::string lowered;
    for (char c : name) {
        lowered += lower(c);
    }
    if (lowered == "color") {
        return TagKind::Color;
    }
    if (lowered == "b") {
        return TagKind::Bold;
    }
    if (lowered == "i") {
        return TagKind::Italic;
    }
    if (lowered == "u") {
        return TagKind::Underline;
    }
    if (lowered == "size") {
        return TagKind::Size;
    }
    if (lowered == "mspace") {
        return TagKind::Monospace;
    }
    if (lowered == "sprite") {
        return TagKind::Sprite;
    }
    return std::nullopt;
}

bool takesValue(TagKind kind) {
    return kind == TagKind::Color || kind == TagKind::Size || kind == TagKind::Monospace ||
           kind == TagKind::Sprite;
}

// Splits "name", "/name" or "name=value" (the text between the brackets) into a tag.
std::optional<Tag> splitTag(std::string_view inner) {
    Tag tag;
    if (!inner.empty() && inner.front() == '/') {
        tag.closing = true;
        inner.remove_prefix(1);
    }
    // The name ends at the first '='. Without one, find gives npos and substr takes everything:
    // "size=20" gives "size" and "20", "b" gives just "b".
    const std::size_t equals = inner.find('=');
    const std::string_view name = inner.substr(0, equals);
    const std::optional<TagKind> kind = kindOf(name);
    if (!kind) {
        return std::nullopt;
    }
    tag.kind = *kind;
    if (equals != std::string_view::npos) {
        tag.hasValue = true;
        tag.value = inner.substr(equals + 1);
        // The size test keeps a single quote character from counting as both the opening and the
        // closing quote.
        if (tag.value.size() >= 2 && tag.value.front() == '"' && tag.value.back() == '"') {
            tag.value = tag.value.substr(1, tag.value.size() - 2);
        }
    }
    // An opening tag has a value exactly when its kind takes one; a closing tag never has one;
    // sprites have no closing tag.
    if (tag.closing ? (tag.hasValue || tag.kind == TagKind::Sprite)
                    : (tag.hasValue != takesValue(tag.kind))) {
        return std::nullopt;
    }
    return tag;
}

// from_chars ignores the locale and stops at the first character it cannot use, so the check on
// `end` rejects "12px". It also accepts "inf" and "nan", hence the isfinite test.
std::optional<float> positiveNumber(std::string_view text) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value <= 0.0f) {
        return std::nullopt;
    }
    return value;
}

// Takes a whole decimal number from 0 to kMaxSpriteIndex. A number too large for int sets `error`,
// so it is refused like 65536 is.
std::optional<int> spriteIndex(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > kMaxSpriteIndex) {
        return std::nullopt;
    }
    return value;
}

std::optional<MonospaceAdvance> monospaceAdvance(std::string_view text) {
    MonospaceAdvance advance;
    // The unit has to come off before the number is read, as positiveNumber refuses trailing
    // characters. "1.5em" gives 1.5 in em, "20" gives 20 pixels.
    if (text.size() > 2 && lower(text[text.size() - 2]) == 'e' && lower(text.back()) == 'm') {
        advance.inEm = true;
        text.remove_suffix(2);
    }
    const std::optional<float> value = positiveNumber(text);
    if (!value) {
        return std::nullopt;
    }
    advance.value = *value;
    return advance;
}

// Builds the element list while the tags change the style.
class Builder {
  public:
    // Applies a tag; false when it does not apply (bad value, nothing to close).
    bool apply(const Tag& tag) {
        if (tag.closing) {
            return close(tag.kind);
        }
        switch (tag.kind) {
            case TagKind::Color:
                // An unreadable value leaves the stack as it was and makes push return false,
                // which tells parseRichText to show the tag as text.
                return push(colors_, parseColor(tag.value));
            case TagKind::Size:
                return push(sizes_, positiveNumber(tag.value));
            case TagKind::Monospace:
                return push(monospaces_, monospaceAdvance(tag.value));
            // A sprite opens nothing: it becomes an element at once, in the current style. Text
            // after it starts a new run, because appendText only extends a text element.
            case TagKind::Sprite: {
                const std::optional<int> index = spriteIndex(tag.value);
                if (!index) {
                    return false;
                }
                RichTextElement sprite;
                sprite.kind = RichTextElement::Kind::Sprite;
                sprite.sprite = *index;
                sprite.style = style();
                elements_.push_back(std::move(sprite));
                return true;
            }
            case TagKind::Bold:
                // A depth rather than a flag, so that in "<b>x<b>y</b>z</b>" the z is still bold.
                ++bold_;
                return true;
            case TagKind::Italic:
                ++italic_;
                return true;
            case TagKind::Underline:
                ++underline_;
                return true;
        }
        return false;
    }

    void appendText(std::string_view text) {
        if (text.empty()) {
            return;
        }
        const TextStyle current = style();
        // Extends the last run when the style has not changed. This merges text handed over in
        // several calls, and "a<b></b>c" gives the single run "ac" because the empty bold part
        // added nothing.
        if (elements_.empty() || elements_.back().kind != RichTextElement::Kind::Text ||
            elements_.back().style != current) {
            RichTextElement run;
            run.style = current;
            elements_.push_back(std::move(run));
        }
        elements_.back().text += text;
    }

    // Moves the elements out, so it has to be the last call on the builder.
    std::vector<RichTextElement> take() { return std::move(elements_); }

  private:
    template <class T>
    static bool push(std::vector<T>& stack, const std::optional<T>& value) {
        if (!value) {
            return false;
        }
        stack.push_back(*value);
        return true;
    }

    template <class T>
    static bool pop(std::vector<T>& stack) {
        if (stack.empty()) {
            return false;
        }
        stack.pop_back();
        return true;
    }

    // The depth stops at 0; if it went negative, a stray "</b>" would cancel a later "<b>".
    static bool pop(int& depth) {
        if (depth == 0) {
            return false;
        }
        --depth;
        return true;
    }

    // Each kind closes on its own, so tags may overlap without nesting properly: in
    // "<b><i>x</b>y</i>" the y is italic but no longer bold.
    bool close(TagKind kind) {
        switch (kind) {
            case TagKind::Color:
                return pop(colors_);
            case TagKind::Size:
                return pop(sizes_);
            case TagKind::Monospace:
                return pop(monospaces_);
            case TagKind::Bold:
                return pop(bold_);
            case TagKind::Italic:
                return pop(italic_);
            case TagKind::Underline:
                return pop(underline_);
            case TagKind::Sprite:
                return false;
        }
        return false;
    }

    // The innermost open value of each kind wins. A kind with nothing open stays unset in the
    // result.
    TextStyle style() const {
        TextStyle s;
        if (!colors_.empty()) {
            s.color = colors_.back();
        }
        if (!sizes_.empty()) {
            s.size = sizes_.back();
        }
        if (!monospaces_.empty()) {
            s.monospace = monospaces_.back();
        }
        s.bold = bold_ > 0;
        s.italic = italic_ > 0;
        s.underline = underline_ > 0;
        return s;
    }

    std::vector<RichTextElement> elements_;
    // One value per open tag of the kind, the innermost at the back; closing a tag brings the
    // previous value back into force.
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::vector<MonospaceAdvance> monospaces_;
    int bold_ = 0;
    int italic_ = 0;
    int underline_ = 0;
};

// The tag that starts at `at` (a '<') and its length, or nothing when it is not one.
std::optional<std::pair<Tag, std::size_t>> tagAt(std::string_view text, std::size_t at) {
    // Limits the search, so a '<' far from any '>' costs at most kMaxTagLength bytes of scanning.
    const std::string_view window = text.substr(at, kMaxTagLength);
    const std::size_t close = window.find('>');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    // `close` is at least 1, since the window begins with '<'. For "<b>" it is 2, the inner text
    // is "b" and the returned length is 3.
    const std::string_view inner = window.substr(1, close - 1);
    // With a second '<' inside, the first one is literal. In "<x <b>" this lets the scan go on to
    // find the real tag "<b>".
    if (inner.find('<') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<Tag> tag = splitTag(inner);
    if (!tag) {
        return std::nullopt;
    }
    return std::pair{*tag, close + 1};
}

// Both words must stay in lower case: holdsAt lowers the text but not the word.
constexpr std::string_view kNoParseOpen = "<noparse>";
constexpr std::string_view kNoParseClose = "</noparse>";

/// Whether `text` holds `word` at `at`, letters compared case-insensitively.
bool holdsAt(std::string_view text, std::size_t at, std::string_view word) {
    // `at` must not be past the end of the text, or this unsigned subtraction wraps round.
    if (text.size() - at < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lower(text[at + i]) != word[i]) {
            return false;
        }
    }
    return true;
}

// Sections do not nest: the first closing tag at or after `from` ends the section, even if another
// "<noparse>" came in between.
std::size_t findNoParseClose(std::string_view text, std::size_t from) {
    for (std::size_t at = text.find('<', from); at != std::string_view::npos;
         at = text.find('<', at + 1)) {
        if (holdsAt(text, at, kNoParseClose)) {
            return at;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::vector<RichTextElement> parseRichText(std::string_view text) {
    Builder builder;
    // The first byte not yet given to the builder. `at` is where the search for the next '<'
    // resumes, and it may run ahead of this over literal brackets.
    std::size_t literalStart = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('<', at);
        if (open == std::string_view::npos) {
            break;
        }
        // Has to come before tagAt, because kindOf does not know this name and the tag would end
        // up as literal text.
        if (holdsAt(text, open, kNoParseOpen)) {
            builder.appendText(text.substr(literalStart, open - literalStart));
            const std::size_t content = open + kNoParseOpen.size();
            const std::size_t end = findNoParseClose(text, content);
            if (end == std::string_view::npos) {
                builder.appendText(text.substr(content));
                return builder.take();
            }
            builder.appendText(text.substr(content, end - content));
            literalStart = at = end + kNoParseClose.size();
            continue;
        }
        const auto tag = tagAt(text, open);
        if (!tag) {
            // Only the search moves on; the '<' itself stays in the pending text.
            at = open + 1;
            continue;
        }
        // The text before the tag goes out in the style in force until now; a tag that does
        // not apply stays in the pending literal text.
        builder.appendText(text.substr(literalStart, open - literalStart));
        if (builder.apply(tag->first)) {
            literalStart = open + tag->second;
            at = literalStart;
        } else {
            // The text before the '<' has just gone out, so the pending range restarts at the
            // bracket while the search skips it. "a</b>c" goes out as "a" and then "</b>c", which
            // appendText joins into one run.
            literalStart = open;
            at = open + 1;
        }
    }
    // After a tag at the very end this is an empty view, which appendText ignores.
    builder.appendText(text.substr(literalStart));
    return builder.take();
}

std::string escapeRichText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '<') {
            // Wrapping each '<' on its own also covers a "</noparse>" in the input: its bracket is
            // already wrapped, so it cannot end a section early. "a<b" becomes
            // "a<noparse><</noparse>b".
            escaped += "<noparse><</noparse>";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string stripTags(std::string_view text) {
    std::string visible;
    // Tags the parser rejects are part of the runs, so "a<foo>" comes back unchanged.
    for (const RichTextElement& element : parseRichText(text)) {
        if (element.kind == RichTextElement::Kind::Text) {
            visible += element.text;
        }
    }
    return visible;
}

}  // namespace engine
