/*
 * Edits a one-line string. Typing and deletion count only while the field is focused, and both go
 * through setText, so one place cuts to the limit and reports changes.
 */
#include "engine/ui/InputField.h"

#include "engine/text/Utf8.h"

namespace engine {

std::string InputField::limited(std::string_view text) const {
    return std::string(characterLimit > 0 ? truncateToUtf16(text, characterLimit) : text);
}

void InputField::setText(std::string_view text) {
    std::string next = limited(text);
    if (next != text_) {
        text_ = std::move(next);
        onValueChanged.invoke(text_);
    }
}

void InputField::setTextWithoutNotify(std::string_view text) {
    text_ = limited(text);
}

void InputField::endEdit() {
    if (focused_) {
        // Cleared before the event, so a listener that calls endEdit again finds nothing to end.
        focused_ = false;
        onEndEdit.invoke(text_);
    }
}

void InputField::type(std::string_view typed) {
    if (!focused_) {
        return;
    }
    std::string printable;
    for (std::size_t at = 0; at < typed.size();) {
        const DecodedCodePoint c = decodeUtf8(typed, at);
        if (c.value >= 0x20 && c.value != 0x7F) {
            appendUtf8(printable, c.value);  // a stray byte becomes U+FFFD
        }
        at += c.length;
    }
    // The cut falls at the end: with "abcd" held and a limit of 5, typing "xy" gives "abcdx", and
    // a full field raises nothing.
    setText(text_ + printable);
}

void InputField::deleteBackward() {
    if (focused_) {
        setText(dropLastCodePoint(text_));
    }
}

}  // namespace engine
