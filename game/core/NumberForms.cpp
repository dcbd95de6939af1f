#include "game/core/NumberForms.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "game/core/FieldCursor.h"

namespace game {
namespace {

/// Significant digits of the real form.
constexpr int kRealDigits = 7;
/// Decimal exponents written in fixed form: from kLowestFixedExponent to kRealDigits - 1.
constexpr int kLowestFixedExponent = -4;
/// Room for any float in fixed form with up to 10 decimals, or in exponent form.
constexpr std::size_t kRealBuffer = 64;

/// Drops the zeros after the last significant decimal, and the point when nothing follows it.
std::string_view trimFraction(std::string_view digits) {
    if (digits.find('.') == std::string_view::npos) {
        return digits;
    }
    while (digits.back() == '0') {
        digits.remove_suffix(1);
    }
    if (digits.back() == '.') {
        digits.remove_suffix(1);
    }
    return digits;
}

// Writes the value from its shortest round-trip digits when they are the seven-digit form
// too, which saves the slow rounding to seven digits for the common values (a race's
// recordings are hundredths). Where a float's spacing is finer than the step of its seventh
// significant digit, a shortest form of seven digits or fewer lies within half a spacing of
// the value, so it is the nearest seven-digit number to it: the same digits. Zeros are
// written at once. Returns false, writing nothing, for any other value.
bool appendShortReal(std::string& out, float value) {
    // Fixed-form magnitudes only, from 1E-04 to below 1E+06.
    static constexpr std::array<double, 11> kPowers{1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1,
                                                    1e2,  1e3,  1e4,  1e5,  1e6};
    const float magnitude = std::fabs(value);
    if (magnitude == 0.0f) {
        out += std::signbit(value) ? "-0" : "0";
        return true;
    }
    if (!(magnitude >= kPowers.front() && magnitude < kPowers.back())) {
        return false;
    }
    std::size_t decade = 0;
    while (static_cast<double>(magnitude) >= kPowers[decade + 1]) {
        ++decade;
    }
    const float spacing =
        std::nextafter(magnitude, std::numeric_limits<float>::infinity()) - magnitude;
    if (!(static_cast<double>(spacing) < kPowers[decade] * 1e-6)) {
        return false;
    }
    char text[kRealBuffer];
    char* to = text;
    if (value < 0.0f) {
        *to++ = '-';
    }
    // A value written to the hundredth (as the recorder rounds) is the float nearest to k / 100:
    // its digits are those of k.
    if (const float hundredths = std::nearbyint(magnitude * 100.0f);
        hundredths < 1e7f && hundredths / 100.0f == magnitude) {
        const auto k = static_cast<std::int32_t>(hundredths);
        to = std::to_chars(to, text + sizeof text, k / 100).ptr;
        if (const std::int32_t cents = k % 100; cents != 0) {
            *to++ = '.';
            *to++ = static_cast<char>('0' + cents / 10);
            if (cents % 10 != 0) {
                *to++ = static_cast<char>('0' + cents % 10);
            }
        }
        out.append(text, to);
        return true;
    }
    // The shortest digits in scientific form, "d[.ddd]e±XX".
    char shortest[kRealBuffer];
    const char* const end = std::to_chars(shortest, shortest + sizeof shortest, magnitude,
                                          std::chars_format::scientific)
                                .ptr;
    char digits[kRealDigits];
    int count = 0;
    const char* at = shortest;
    for (; *at != 'e'; ++at) {
        if (*at != '.') {
            if (count == kRealDigits) {
                return false;
            }
            digits[count++] = *at;
        }
    }
    const bool negativeExponent = at[1] == '-';
    int exponent = 0;
    for (const char* d = at + 2; d != end; ++d) {
        exponent = exponent * 10 + (*d - '0');
    }
    if (negativeExponent) {
        exponent = -exponent;
    }
    if (exponent < 0) {
        *to++ = '0';
        *to++ = '.';
        for (int i = -1; i > exponent; --i) {
            *to++ = '0';
        }
        for (int i = 0; i < count; ++i) {
            *to++ = digits[i];
        }
    } else {
        const int whole = exponent + 1;
        for (int i = 0; i < whole; ++i) {
            *to++ = i < count ? digits[i] : '0';
        }
        if (count > whole) {
            *to++ = '.';
            for (int i = whole; i < count; ++i) {
                *to++ = digits[i];
            }
        }
    }
    out.append(text, to);
    return true;
}

}  // namespace

void appendInteger(std::string& out, std::int32_t value) {
    char buffer[kMaxIntegerFormLength];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string formatInteger(std::int32_t value) {
    std::string out;
    appendInteger(out, value);
    return out;
}

void appendReal(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0.0f ? "-Infinity" : "Infinity";
        return;
    }
    if (appendShortReal(out, value)) {
        return;
    }
    // The exponent is the one after rounding to seven digits: 0.00001f is 9.99999975E-06 and
    // rounds to 1E-05, so the choice of form and the digits written always agree.
    char scientific[kRealBuffer];
    const auto rounded = std::to_chars(scientific, scientific + sizeof scientific, value,
                                       std::chars_format::scientific, kRealDigits - 1);
    const std::string_view text(scientific, rounded.ptr);
    const std::size_t e = text.find('e');
    // to_chars always writes the exponent's sign: "e+05", "e-45".
    const bool negativeExponent = text[e + 1] == '-';
    int magnitude = 0;
    std::from_chars(text.data() + e + 2, rounded.ptr, magnitude);
    const int exponent = negativeExponent ? -magnitude : magnitude;

    if (exponent < kLowestFixedExponent || exponent >= kRealDigits) {
        out += trimFraction(text.substr(0, e));
        out += negativeExponent ? "E-" : "E+";
        if (magnitude < 10) {
            out += '0';
        }
        appendInteger(out, magnitude);
        return;
    }
    char fixed[kRealBuffer];
    const auto written = std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed,
                                       kRealDigits - 1 - exponent);
    out += trimFraction(std::string_view(fixed, written.ptr));
}

std::string formatReal(float value) {
    std::string out;
    appendReal(out, value);
    return out;
}

void appendRealList(std::string& out, std::span<const float> values) {
    for (const float value : values) {
        appendReal(out, value);
        out += kListSeparator;
    }
}

void appendIntegerList(std::string& out, std::span<const std::int32_t> values) {
    for (const std::int32_t value : values) {
        appendInteger(out, value);
        out += kListSeparator;
    }
}

void appendColor(std::string& out, const TintColor& color) {
    appendRealList(out, color);
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc{} || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> parseReal(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace game
