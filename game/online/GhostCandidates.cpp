/*
 * Picks which board positions to fetch ghosts from. chooseCandidateWindow turns the board's size,
 * the player's position and the difficulty into a window around a target, and
 * drawCandidatePositions then draws random positions from that window. The drawing relies on the
 * window's bounds and ghost count being already clamped to the board. Only the draws use
 * randomness; the same inputs give the same window.
 */
#include "game/online/GhostCandidates.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

/// Guaranteed faster draws come from 1 to 4 (the upper end is exclusive).
constexpr std::int32_t kFewestFaster = 1;
constexpr std::int32_t kMostFasterEnd = 5;
// Serves twice: as the base width for a player on the board, and as the least window end, both cut
// to the board's size.
constexpr std::int64_t kSmallestWindowEnd = 100;

std::int64_t truncated(float value) {
    return static_cast<std::int64_t>(value);
}

/// The positions [first, end) less those taken, drawn by index without listing them all, so
/// that a board of any size costs only its draws.
class PositionList {
  public:
    PositionList(std::int64_t first, std::int64_t end)
        : first_(first), end_(std::max(first, end)) {}

    std::int64_t size() const { return end_ - first_ - static_cast<std::int64_t>(taken_.size()); }
    // Positions outside the range or already taken are ignored, because size() subtracts the count
    // of taken ones. The sorted insert keeps the order that take() needs.
    void remove(std::int64_t position) {
        if (position >= first_ && position < end_ &&
            !std::binary_search(taken_.begin(), taken_.end(), position)) {
            taken_.insert(std::lower_bound(taken_.begin(), taken_.end(), position), position);
        }
    }
    /// The `index`-th position still held (from 0), removed.
    std::int64_t take(std::int64_t index) {
        // Each taken position at or below the candidate pushes it one further. With first 10 and
        // 11 and 12 taken, index 1 starts at 11, moves to 12, then 13.
        std::int64_t position = first_ + index;
        for (std::int64_t gone : taken_) {
            if (gone <= position) {
                ++position;
            }
        }
        remove(position);
        return position;
    }

  private:
    std::int64_t first_;
    std::int64_t end_;
    std::vector<std::int64_t> taken_;
};

}  // namespace

CandidateWindow chooseCandidateWindow(std::int64_t boardSize,
                                      std::optional<std::int64_t> playerPosition, float difficulty,
                                      int numberOfGhosts) {
    CandidateWindow w;
    const std::int64_t n = std::max<std::int64_t>(boardSize, 0);
    w.boardSize = n;
    const bool onBoard = playerPosition.has_value();
    const std::int64_t p = onBoard ? std::max<std::int64_t>(*playerPosition, 0) : n / 2;
    const float nf = static_cast<float>(n);

    // With 1000 entries, position 200 and difficulty 0.75, the target is 200 + 800 * 0.25 = 400.
    w.target =
        p < n ? truncated(static_cast<float>(p) +
                          static_cast<float>(n - p) * std::clamp(1.0f - difficulty, 0.0f, 1.0f))
              : n;
    if (!onBoard) {
        w.windowSize = truncated(static_cast<float>(w.target) * 1.5f);
    } else {
        const std::int64_t m = std::min<std::int64_t>(n, kSmallestWindowEnd);
        const float big = std::max(static_cast<float>(m), nf * 0.5f);
        const float share =
            n > 0 ? std::clamp(std::pow(static_cast<float>(w.target) / nf,
                                        1.0f - GHOST_FETCH_PERFORMANCE_RANGE_MAGNITUDE),
                               0.0f, 1.0f)
                  : 0.0f;
        // For that target of 400, m is 100, big is 500 and share is about 0.726, which gives a
        // width of 390.
        w.windowSize = truncated(static_cast<float>(m) + (big - static_cast<float>(m)) * share);
    }
    const std::int64_t half = w.windowSize / 2;
    // Pulled up near the bottom so that the lower half still fits. An empty board gives -1 here,
    // then an empty window and no ghosts.
    w.centre = std::min(w.target, n - half - 1);
    const std::int64_t start0 = w.centre - half;
    w.start = std::max<std::int64_t>(start0, 0);
    // Measured from the uncut start: a width of 100 around centre 0 would end at 50, but the
    // minimum raises it to 100.
    w.end = std::min(n, std::max(kSmallestWindowEnd, w.windowSize + start0));
    w.numberOfGhosts = static_cast<int>(
        std::clamp<std::int64_t>(numberOfGhosts, 0, std::max<std::int64_t>(w.end - w.start, 0)));
    return w;
}

CandidateDraws drawCandidatePositions(const CandidateWindow& window, engine::Random& random) {
    CandidateDraws draws;
    const std::int64_t faster = random.range(kFewestFaster, kMostFasterEnd);
    draws.guaranteedFaster = static_cast<int>(std::max<std::int64_t>(
        std::min({std::int64_t{window.numberOfGhosts}, faster, window.centre}), 0));
    PositionList fasterList(window.start, window.centre);
    PositionList fullList(window.start, window.end);
    fullList.remove(window.centre);
    for (int a = 0; a < window.numberOfGhosts; ++a) {
        PositionList& list = a < draws.guaranteedFaster ? fasterList : fullList;
        // The full list lacks the centre, so asking for as many ghosts as the window holds can run
        // it dry.
        if (list.size() <= 0) {
            continue;
        }
        const std::int64_t size = std::min<std::int64_t>(list.size(), INT32_MAX);
        draws.positions.push_back(list.take(random.range(0, static_cast<std::int32_t>(size))));
    }
    return draws;
}

}  // namespace game
