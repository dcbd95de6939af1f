/*
 * Decodes, encodes, measures and cuts UTF-8. decodeUtf8 alone judges what is valid, and the
 * counting and cutting functions advance by the length it returns. That length is at least 1, so
 * their loops end on malformed input too and agree on how it is counted. The cutting functions
 * return views into the caller's text, which must outlive them.
 */
#include "engine/text/Utf8.h"

namespace engine {
namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kFirstSupplementary = 0x10000;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

std::size_t utf16Units(char32_t c) {
    return c >= kFirstSupplementary ? 2 : 1;
}

}  // namespace

DecodedCodePoint decodeUtf8(std::string_view utf8, std::size_t at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 0x80U) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;  // the smallest value this length may carry: shorter forms are invalid
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        value = lead & 0x1FU;
        smallest = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        value = lead & 0x0FU;
        smallest = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        value = lead & 0x07U;
        smallest = kFirstSupplementary;
    } else {
        // A continuation byte without a lead, or a byte of 0xF8 and above.
        return {kReplacementCharacter, 1};
    }
    // Checked before the loop, which would otherwise read past the end of a cut sequence.
    if (at + length > utf8.size()) {
        return {kReplacementCharacter, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[at + i]);
        if (!isContinuation(byte)) {
            // Takes one byte, not `length`, so the byte that broke the sequence is decoded afresh:
            // 0xE2 followed by 'A' gives a replacement character and then 'A'.
            return {kReplacementCharacter, 1};
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6U) | (byte & 0x3FU);
    }
    // The bytes C0 80 would decode to 0, which is below 0x80 and so refused as an overlong form.
    if (value < smallest || value > kMaxCodePoint || isSurrogate(value)) {
        return {kReplacementCharacter, 1};
    }
    return {value, length};
}

void appendUtf8(std::string& out, char32_t c) {
    // Replacing first means the branches below only see values that UTF-8 can encode.
    if (c > kMaxCodePoint || isSurrogate(c)) {
        c = kReplacementCharacter;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xC3 (its top bits, 3) and 0xA9 (its low six bits, 0x29).
        out += static_cast<char>(0xC0U | (c >> 6U));
        out += static_cast<char>(0x80U | (c & 0x3FU));
    } else if (c < kFirstSupplementary) {
        out += static_cast<char>(0xE0U | (c >> 12U));
        out += static_cast<char>(0x80U | ((c >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (c & 0x3FU));
    } else {
        out += static_cast<char>(0xF0U | (c >> 18U));
        out += static_cast<char>(0x80U | ((c >> 12U) & 0x3FU));
        out += static_cast<char>(0x80U | ((c >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (c & 0x3FU));
    }
}

std::size_t codePointCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < utf8.size(); at += decodeUtf8(utf8, at).length) {
        ++count;
    }
    return count;
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const DecodedCodePoint d = decodeUtf8(utf8, at);
        units += utf16Units(d.value);
        at += d.length;
    }
    return units;
}

std::string_view truncateToUtf16(std::string_view utf8, std::size_t maxUnits) {
    std::size_t units = 0;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const DecodedCodePoint d = decodeUtf8(utf8, at);
        // A surrogate pair goes in whole or not at all: with one unit left, U+1F600 is cut.
        if (units + utf16Units(d.value) > maxUnits) {
            break;
        }
        units += utf16Units(d.value);
        at += d.length;
    }
    return utf8.substr(0, at);
}

std::string_view dropLastCodePoint(std::string_view utf8) {
    if (utf8.empty()) {
        return utf8;
    }
    // Step back over continuation bytes to a lead byte, then check that it decodes to the end;
    // otherwise the last byte was a stray one and goes alone.
    std::size_t start = utf8.size() - 1;
    // Goes back three bytes at most, as a sequence has no more than four.
    while (start > 0 && utf8.size() - start < 4 &&
           isContinuation(static_cast<unsigned char>(utf8[start]))) {
        --start;
    }
    // For 'a' followed by a stray 0x80, `start` reaches the 'a', which decodes to one byte and not
    // two, so only the stray byte is dropped.
    if (start + decodeUtf8(utf8, start).length == utf8.size()) {
        return utf8.substr(0, start);
    }
    return utf8.substr(0, utf8.size() - 1);
}

}  // namespace engine
