#pragma once

#include <string_view>

namespace backend {

/// Player-data keys that only the operator sets. A player's own write of one is refused, so
/// that what such a key grants cannot be taken by the player.
///
/// The account whose records and racers a player's game adopts once (a manual link).
inline constexpr const char* kManualLinkKey = "Manually Linked Tallyhub ID";

/// Whether `key` is one of the operator's keys.
[[nodiscard]] constexpr bool isOperatorKey(std::string_view key) {
    return key == kManualLinkKey;
}

}  // namespace backend
