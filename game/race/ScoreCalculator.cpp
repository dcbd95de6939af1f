#include "game/race/ScoreCalculator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/core/PlayerAttributes.h"
#include "game/race/UserRecords.h"

namespace game {

std::int32_t ScoreCalculator::calculateScore(std::span<const float> times) {
    std::int32_t score = 0;
    const std::size_t count = std::min(times.size(), B.size());
    for (std::size_t e = 0; e < count; ++e) {
        // A NaN is no time either: it would otherwise reach the integer conversion.
        if (times[e] == NO_TIME || std::isnan(times[e])) {
            continue;
        }
        const float c = std::clamp(times[e], 0.0f, B[e]);
        const float d = B[e] - c;
        score += static_cast<std::int32_t>(std::trunc(A[e] * (d * d)));
    }
    return score;
}

std::int32_t ScoreCalculator::calculateScore_user(const UserRecords& records) {
    std::vector<float> times;
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        const float t = records.getUserRecordTime(e);
        // A best loaded from the older short record form holds no time.
        times.push_back(t == PlayerAttributes::NO_OLD_FORMAT_TIME ? NO_TIME : t);
    }
    return calculateScore(times);
}

}  // namespace game
