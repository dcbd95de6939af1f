#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/random/Random.h"

namespace game {

/// Where a search for ghosts near the player looks on an event's board: a window of positions
/// around a target that follows the player's position and the opponent difficulty, partly
/// ahead of the target. Positions count from 0 (the fastest).
struct CandidateWindow {
    /// The board's size the window was made for.
    std::int64_t boardSize = 0;
    std::int64_t target = 0;
    std::int64_t windowSize = 0;
    /// The excluded centre; the faster positions lie before it.
    std::int64_t centre = 0;
    /// The window is [start, end).
    std::int64_t start = 0;
    std::int64_t end = 0;
    /// The ghosts wanted, at most the window's size.
    int numberOfGhosts = 0;
};

/// How wide the window grows as the target moves down the board.
inline constexpr float GHOST_FETCH_PERFORMANCE_RANGE_MAGNITUDE = 0.65f;

/// The window on a board of `boardSize` for a player at `playerPosition` (nothing: off the
/// board, who then counts as standing in the middle) and an opponent difficulty of 0 (the
/// bottom of the board) to 1 (the player's own level). Computed in single precision as the
/// game always has; any size the board reports is handled.
CandidateWindow chooseCandidateWindow(std::int64_t boardSize,
                                      std::optional<std::int64_t> playerPosition, float difficulty,
                                      int numberOfGhosts);

/// The positions drawn from `window`, in draw order, and how many of the first draws had to
/// come from the faster positions.
struct CandidateDraws {
    std::vector<std::int64_t> positions;
    int guaranteedFaster = 0;
};

/// The draws from `window`: first the number of draws G that must come from the faster
/// positions (the smallest of the ghosts wanted, a random 1 to 4, and the centre), then one
/// draw per ghost wanted, each uniform among the positions its list still holds (the faster
/// list while fewer than G were drawn, else the whole window but the centre) and removed from
/// that list only, so one position can be drawn twice. A draw from an emptied list draws
/// nothing. Draws from `random`.
CandidateDraws drawCandidatePositions(const CandidateWindow& window, engine::Random& random);

}  // namespace game
