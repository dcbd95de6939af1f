#pragma once

#include <optional>
#include <string_view>

namespace game {

/// Dotted versions ("2.12", "2.9", "3") compared part by part as whole numbers, a missing
/// part counting as 0: "2.9" is older than "2.12", "2.12.0" equals "2.12". Negative when
/// `a` is older than `b`, 0 when they are the same version, positive when newer; nothing
/// when either is not a dotted version.
std::optional<int> compareVersions(std::string_view a, std::string_view b);

}  // namespace game
