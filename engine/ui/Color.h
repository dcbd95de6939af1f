#pragma once

#include <optional>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// A colour as red, green, blue, alpha, each nominally in [0, 1]. Values outside are kept as
/// set (an alpha below 0 draws as transparent), so that animations may overshoot.
using Color = glm::vec4;

namespace colors {
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace colors

/// Reads a colour written as "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" (hex digits in either
/// case) or as one of the names black, blue, cyan, green, grey (or gray), magenta, orange,
/// purple, red, white, yellow (any case). Anything else gives nothing.
std::optional<Color> parseColor(std::string_view text);

/// The opaque colour of hue `h` (0 to 1, wrapping), saturation `s` and value `v` (0 to 1).
Color hsvToRgb(float h, float s, float v);
/// Hue, saturation and value (each 0 to 1) of an RGB colour; a grey has hue 0.
glm::vec3 rgbToHsv(const Color& rgb);

}  // namespace engine
