#include "backend/server/TitleDataSeed.h"

#include <map>

#include "backend/server/DailyRotation.h"

namespace backend {
namespace {

constexpr const char* kVersionKey = "Most Recent Version";
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

}  // namespace

Result<Done> seedTitleData(Storage& storage, const TitleDataSeed& seed) {
    auto title = storage.titleData();
    if (!title) {
        return title.error();
    }
    std::map<std::string, std::string> wanted{
        {kVersionKey, seed.latestVersion},
        {DailyRotation::ITERATION_KEY, std::to_string(unixSeconds(seed.now) / kSecondsPerDay)},
    };
    for (const auto& [key, value] : wanted) {
        if (title.value().count(key) == 0) {
            if (auto set = storage.setTitleData(key, value); !set) {
                return set.error();
            }
        }
    }
    return Done{};
}

}  // namespace backend
