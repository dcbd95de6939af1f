/*
 * Reads the title data once, then writes each missing default in a commit of its own. The first
 * failure ends the seeding but keeps what was already written, so another call fills in only the
 * rest.
 */
#include "backend/server/TitleDataSeed.h"

#include <map>

#include "backend/server/DailyRotation.h"

namespace backend {
namespace {

constexpr const char* kVersionKey = "Most Recent Version";
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

}  // namespace

Result<Done> storeTitleData(Storage& storage, const std::string& key, const std::string& value) {
    std::vector<Result<WriteResult>> results = storage.commit({TitleDataWrite{key, value}});
    // Calling front() on an empty vector is undefined, so this check has to come first.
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
    // The integer division drops the time of day: second 172799 gives day 1, second 172800 gives
    // day 2.
    const std::map<std::string, std::string> wanted{
        {kVersionKey, seed.latestVersion},
        {DailyRotation::ITERATION_KEY, std::to_string(unixSeconds(seed.now) / kSecondsPerDay)},
    };
    for (const auto& [key, value] : wanted) {
        // Presence alone counts, so a key stored with an empty value is kept.
        if (title.value().count(key) == 0) {
            if (auto set = storeTitleData(storage, key, value); !set) {
                return set.error();
            }
        }
    }
    return Done{};
}

}  // namespace backend
