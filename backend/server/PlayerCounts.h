#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backend/protocol/Messages.h"

namespace backend {

/// The boards whose player counts the games read: the six events and the total score.
inline constexpr std::array<const char*, 7> kCountedBoards{"60m",   "100m",  "200m",       "400m",
                                                           "110mH", "400mH", "Total Score"};
/// A count's title data key is this followed by its board's name ("Player Count 100m").
inline constexpr const char* kPlayerCountPrefix = "Player Count ";

/// Puts the true number of entries of every counted board (`boardSize` of its name) into
/// `titleData` under its "Player Count " key, in place of whatever is stored there: the
/// service keeps the counts itself, so that they never lag behind the boards. A board whose
/// size cannot be told (nothing) gets no key.
void addPlayerCounts(
    StringMap& titleData,
    const std::function<std::optional<std::int64_t>(const std::string& board)>& boardSize);

}  // namespace backend
