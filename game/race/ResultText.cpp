/*
 * Builds the small text pieces of the result lines, measuring length in UTF-16 units and not in
 * bytes.
 */
#include "game/race/ResultText.h"

#include <charconv>

#include "engine/text/Utf8.h"

namespace game {

std::string formatTwoDecimals(float value) {
    // to_chars never looks at the locale, unlike printf.
    char buffer[64];
    // 64 characters hold any finite float: the largest has 39 digits, which with sign, point and
    // two decimals makes 43.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, error == std::errc{} ? end : buffer);
}

std::string padLeft(std::string_view text, std::int64_t width) {
    const auto length = static_cast<std::int64_t>(engine::utf16Length(text));
    std::string out;
    if (width > length) {
        out.assign(static_cast<std::size_t>(width - length), ' ');
    }
    out += text;
    return out;
}

std::string GetFlagTag(std::int32_t flagNumber) {
    if (flagNumber == -1) {
        return " ";
    }
    return "<sprite=" + std::to_string(flagNumber) + ">";
}

}  // namespace game
