#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The code point that stands in for a byte that does not start a valid UTF-8 sequence.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// One code point read from UTF-8: its value and how many bytes it took. An invalid or cut
/// sequence reads as one byte of kReplacementCharacter, so decoding always moves on.
struct DecodedCodePoint {
    char32_t value = 0;
    std::size_t length = 0;
};

/// Decodes the code point that starts at byte `at` of `utf8` (`at` must be inside it).
DecodedCodePoint decodeUtf8(std::string_view utf8, std::size_t at);

/// Appends `codePoint` to `out` as UTF-8 (values past U+10FFFF and surrogates become
/// kReplacementCharacter).
void appendUtf8(std::string& out, char32_t codePoint);

/// How many code points `utf8` holds (an invalid byte counts as one).
std::size_t codePointCount(std::string_view utf8);

/// The length of `utf8` in UTF-16 code units, the unit the game counts text lengths in:
/// one per code point below U+10000, two (a surrogate pair) above.
std::size_t utf16Length(std::string_view utf8);

/// The longest prefix of `utf8` that fits in `maxUnits` UTF-16 code units, cut only between
/// code points.
std::string_view truncateToUtf16(std::string_view utf8, std::size_t maxUnits);

/// `utf8` without its last code point (empty stays empty).
std::string_view dropLastCodePoint(std::string_view utf8);

}  // namespace engine
