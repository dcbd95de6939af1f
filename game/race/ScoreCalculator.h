#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/core/RaceVocabulary.h"

namespace game {

class UserRecords;

/// Points of race times: per event A × (B − t)², truncated, with t clamped to 0..B, in
/// single precision; a time at or beyond B scores 0.
class ScoreCalculator {
  public:
    /// Time for zero points, per event id.
    static constexpr std::array<float, RaceVocabulary::TotalNumberOfRaceEvents> B{
        10.7f, 17.0f, 35.5f, 79.0f, 25.8f, 95.5f};
    /// Coefficient, per event id.
    static constexpr std::array<float, RaceVocabulary::TotalNumberOfRaceEvents> A{
        68.6f, 24.63f, 5.08f, 1.021f, 7.66f, 0.546f};
    /// The entry of an event without a time.
    static constexpr float NO_TIME = -1.0f;

    /// The score of up to six times indexed by event id; entries of exactly NO_TIME are
    /// skipped, entries past the sixth ignored.
    static std::int32_t calculateScore(std::span<const float> times);
    /// The user's total from the stored personal bests.
    static std::int32_t calculateScore_user(const UserRecords& records);
};

}  // namespace game
