#pragma once

#include <cstddef>
#include <string_view>

#include "game/core/DecodeResult.h"
#include "game/core/PathFields.h"
#include "game/core/RacerFields.h"

namespace game {

/// Joins the racer data string and the path data string of a ghost text.
inline constexpr char kGhostTextSeparator = '&';
/// Longest ghost text taken from another player: the longest racer data string, the
/// separator and the longest path data string (a full 9000-tick recording), about 560 kB.
inline constexpr std::size_t kMaxGhostTextLength = kMaxRacerDataLength + 1 + kMaxPathDataLength;

/// The two strings of a ghost text, as views into it.
struct GhostTextParts {
    std::string_view racerData;
    std::string_view pathData;
};

/// Splits a ghost text at its first "&". Refuses a text without one and a text longer than
/// kMaxGhostTextLength.
Decoded<GhostTextParts> splitGhostText(std::string_view ghostText);

}  // namespace game
