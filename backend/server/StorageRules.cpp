/*
 * Plain functions without state: one turns an account's usage into an error when it passes a
 * quota, the other folds repeated updates into one value per statistic.
 */
#include "backend/server/StorageRules.h"

namespace backend {

Result<Done> checkQuota(const DataUsage& used, const DataQuota& quota) {
    // Both limits are inclusive and either one alone refuses: with maxKeys 10, 10 keys pass and 11
    // do not.
    if (used.keys > quota.maxKeys || used.bytes > quota.maxBytes) {
        return ApiError{
            413, errc::kQuotaExceeded,
            "player data is limited to " + std::to_string(quota.maxKeys) + " keys and " +
                std::to_string(quota.maxBytes) + " bytes per account; this write would make " +
                std::to_string(used.keys) + " keys and " + std::to_string(used.bytes) + " bytes"};
    }
    return Done{};
}

std::map<std::string, std::int32_t> bestPerStatistic(const std::vector<StatisticUpdate>& updates) {
    std::map<std::string, std::int32_t> best;
    for (const StatisticUpdate& update : updates) {
        // An existing entry is left alone by try_emplace, so values 5, 9, 7 for one name insert 5,
        // rise to 9 and stay there.
        const auto [it, inserted] = best.try_emplace(update.name, update.value);
        if (!inserted && update.value > it->second) {
            it->second = update.value;
        }
    }
    return best;
}

}  // namespace backend
