#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

/// `value` with exactly two decimals and "." as the point whatever the locale ("10.50").
std::string formatTwoDecimals(float value);
/// `text` with blanks before it up to `width` UTF-16 code units; no padding when `width` is
/// not positive or the text is already as long.
std::string padLeft(std::string_view text, std::int64_t width);
/// The inline flag sprite of a flag number ("<sprite=73>"); flag −1 is " ".
std::string GetFlagTag(std::int32_t flagNumber);

}  // namespace game
