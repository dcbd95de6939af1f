/*
 * Reads colours from text and converts between RGB and HSV. parseColor sends text that starts with
 * '#' to parseHex and looks up anything else in the name table; both ways give channels from 0 to
 * 1. The HSV functions measure hue in whole turns, not degrees, so 0.5 is halfway round the
 * circle.
 */
#include "engine/ui/Color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

// The names the game's texts use, plus a few obvious neighbours.
constexpr std::array<NamedColor, 12> kNamedColors{{
    {"black", 0x000000},
    {"blue", 0x0000FF},
    {"cyan", 0x00FFFF},
    {"gray", 0x808080},
    {"green", 0x00FF00},
    {"grey", 0x808080},
    {"magenta", 0xFF00FF},
    {"orange", 0xFF8000},
    {"purple", 0xA020F0},
    {"red", 0xFF0000},
    {"white", 0xFFFFFF},
    {"yellow", 0xFFFF00},
}};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Out of the range of a digit, so parseHex can tell a bad character from 0.
    return -1;
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The table holds no alpha, so named colours are opaque.
Color fromRgb(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16U) & 0xFFU) / 255.0f,
            static_cast<float>((rgb >> 8U) & 0xFFU) / 255.0f,
            static_cast<float>(rgb & 0xFFU) / 255.0f, 1.0f};
}

std::optional<Color> parseHex(std::string_view digits) {
    const bool shortForm = digits.size() == 3 || digits.size() == 4;
    const bool longForm = digits.size() == 6 || digits.size() == 8;
    if (!shortForm && !longForm) {
        return std::nullopt;
    }
    const std::size_t width = shortForm ? 1 : 2;
    // Alpha starts at 1, which the forms with three channels leave as it is.
    std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
    // Runs until the digits are used up: three or six digits fill three channels, four or eight
    // also set alpha.
    for (std::size_t channel = 0; channel * width < digits.size(); ++channel) {
        int value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const int digit = hexDigit(digits[channel * width + i]);
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + digit;
        }
        if (shortForm) {
            // Doubling a digit d is d * 16 + d, so 8 becomes 136 (0x88) and f becomes 255.
            value *= 17;  // "#f80" means "#ff8800"
        }
        channels[channel] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

std::optional<Color> parseColor(std::string_view text) {
    // Text with a '#' is settled here and never tried as a name.
    if (!text.empty() && text.front() == '#') {
        return parseHex(text.substr(1));
    }
    for (const NamedColor& named : kNamedColors) {
        if (equalsIgnoringCase(text, named.name)) {
            return fromRgb(named.rgb);
        }
    }
    return std::nullopt;
}

Color hsvToRgb(float h, float s, float v) {
    // Wraps hues outside one turn: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    const float wrapped = h - std::floor(h);
    const float sector = wrapped * 6.0f;
    // A tiny negative hue can round to exactly 1 when wrapped, giving sector 6; the remainder
    // brings it back to 0.
    const int i = static_cast<int>(sector) % 6;
    const float f = sector - std::floor(sector);
    // `p` is the lowest channel, `q` falls across the sector and `t` rises. Hue 0.5 at full s and
    // v gives sector 3 with f = 0, so p = 0, q = 1 and the result is (0, 1, 1).
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

}  // namespace engine

namespace engine {

glm::vec3 rgbToHsv(const Color& rgb) {
    const float max = std::max({rgb.r, rgb.g, rgb.b});
    const float min = std::min({rgb.r, rgb.g, rgb.b});
    const float range = max - min;
    float h = 0.0f;
    // Greys have no hue and keep 0; the test also avoids dividing by a zero range.
    if (range > 0.0f) {
        if (max == rgb.r) {
            h = (rgb.g - rgb.b) / range;
        } else if (max == rgb.g) {
            h = 2.0f + (rgb.b - rgb.r) / range;
        } else {
            h = 4.0f + (rgb.r - rgb.g) / range;
        }
        h /= 6.0f;
        // Hues just below red come out negative and wrap: (1, 0, 0.5) gives -0.5 / 6, about
        // -0.083, which becomes 0.917.
        h -= std::floor(h);
    }
    // Black has a maximum of 0, so its saturation is set to 0 instead of dividing by it.
    const float s = max > 0.0f ? range / max : 0.0f;
    return {h, s, max};
}

}  // namespace engine
