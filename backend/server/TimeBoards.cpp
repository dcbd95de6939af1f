/*
 * Sorts statistic names into event boards and daily boards by exact, case-sensitive match, and
 * ties each to its player-data key. runKeyOf and isRunKey must stay in step: a key the first
 * returns has to be accepted by the second.
 */
#include "backend/server/TimeBoards.h"

#include <algorithm>
#include <array>

namespace backend {
namespace {

constexpr std::array<std::string_view, 6> kEventBoards{"60m",  "100m",  "200m",
                                                       "400m", "110mH", "400mH"};
constexpr std::string_view kRunKeyPrefix = "RacerData_";
constexpr std::string_view kDailyRunKey = "RacerData_DC";

bool isEventBoard(std::string_view statistic) {
    return std::find(kEventBoards.begin(), kEventBoards.end(), statistic) != kEventBoards.end();
}

}  // namespace

bool isDailyBoard(std::string_view statistic) {
    return statistic == kDailyEvenBoard || statistic == kDailyOddBoard;
}

bool isTimeBoard(std::string_view statistic) {
    return isEventBoard(statistic) || isDailyBoard(statistic);
}

std::optional<std::string> runKeyOf(std::string_view statistic) {
    // Both daily boards share one key, so their runs occupy the same player-data entry.
    if (isDailyBoard(statistic)) {
        return std::string(kDailyRunKey);
    }
    if (isEventBoard(statistic)) {
        return std::string(kRunKeyPrefix) + std::string(statistic);
    }
    return std::nullopt;
}

bool isRunKey(std::string_view key) {
    // The daily key needs its own test: it has the prefix too, but the remaining "DC" is no event
    // board. "RacerData_60m" leaves "60m" and passes.
    return key == kDailyRunKey ||
           (key.starts_with(kRunKeyPrefix) && isEventBoard(key.substr(kRunKeyPrefix.size())));
}

}  // namespace backend
