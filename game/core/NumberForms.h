#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/core/PlayerAttributes.h"

namespace game {

/// The longest integer form: "-2147483648".
inline constexpr std::size_t kMaxIntegerFormLength = 11;
/// The longest real form: a sign, seven digits, a point and an exponent ("-1.234567E-05"), or a
/// sign, "0.000" and seven digits ("-0.0001234567").
inline constexpr std::size_t kMaxRealFormLength = 13;

/// Plain decimal, "-" before a negative value.
void appendInteger(std::string& out, std::int32_t value);
std::string formatInteger(std::int32_t value);

/// The general form with at most 7 significant digits and trailing zeros dropped, "." as the
/// point whatever the locale: fixed when the decimal exponent of the rounded value is from -4
/// to 6, otherwise exponent form with "E+"/"E-" and at least two exponent digits (0.0001,
/// 1E-05, 9999999, 1E+07, 3.402823E+38). Negative zero
/// is "-0". Non-finite values are written "NaN", "Infinity" and "-Infinity", which parseReal
/// refuses: no text of the racer formats holds one.
void appendReal(std::string& out, float value);
std::string formatReal(float value);

/// Each value followed by ",", the last one too; an empty list appends nothing.
void appendRealList(std::string& out, std::span<const float> values);
void appendIntegerList(std::string& out, std::span<const std::int32_t> values);
/// Red, green and blue as a list of three.
void appendColor(std::string& out, const TintColor& color);

/// The whole text as a 32-bit integer; nothing when any of it is not part of the number
/// (blanks, a "+", a point) or the value does not fit.
std::optional<std::int32_t> parseInteger(std::string_view text);
/// The whole text as a finite float32 in fixed or exponent form, independent of the locale;
/// nothing for any other text, for infinities and NaN, and for values beyond the float range.
std::optional<float> parseReal(std::string_view text);

}  // namespace game
