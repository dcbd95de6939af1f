#include "backend/server/TitleDataSeed.h"

#include <array>
#include <map>

#include "backend/server/DailyRotation.h"

namespace backend {
namespace {

/// The boards whose player counts the games read: the six events and the total score.
constexpr std::array<const char*, 7> kCountedBoards{"60m",   "100m",  "200m",       "400m",
                                                    "110mH", "400mH", "Total Score"};
constexpr const char* kCountPrefix = "Player Count ";
constexpr const char* kVersionKey = "Most Recent Version";
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

}  // namespace

Result<Done> storeTitleData(Storage& storage, const std::string& key, const std::string& value) {
    std::vector<Result<WriteResult>> results = storage.commit({TitleDataWrite{key, value}});
    if (results.empty()) {
        return ApiError{500, errc::kStorageFailure, "the storage answered no write"};
    }
    if (!results.front()) {
        return results.front().error();
    }
    return Done{};
}

Result<Done> seedTitleData(Storage& storage, const TitleDataSeed& seed) {
    auto title = storage.titleData();
    if (!title) {
        return title.error();
    }
    auto rows = storage.loadStatistics();
    if (!rows) {
        return rows.error();
    }
    std::map<std::string, std::int64_t> entries;
    for (const StatisticRow& row : rows.value()) {
        ++entries[row.statistic];
    }
    std::map<std::string, std::string> wanted{
        {kVersionKey, seed.latestVersion},
        {DailyRotation::ITERATION_KEY, std::to_string(unixSeconds(seed.now) / kSecondsPerDay)},
    };
    for (const char* board : kCountedBoards) {
        wanted[std::string(kCountPrefix) + board] = std::to_string(entries[board]);
    }
    for (const auto& [key, value] : wanted) {
        if (title.value().count(key) == 0) {
            if (auto set = storeTitleData(storage, key, value); !set) {
                return set.error();
            }
        }
    }
    return Done{};
}

}  // namespace backend
