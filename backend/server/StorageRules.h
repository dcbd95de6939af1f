#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "backend/protocol/Messages.h"
#include "backend/protocol/Result.h"
#include "backend/server/Storage.h"

namespace backend {

/// What one account's player data takes: keys, and bytes of keys and values together.
struct DataUsage {
    std::size_t keys = 0;
    std::size_t bytes = 0;
};

/// The 413 quota_exceeded error when `used` is over `quota`.
[[nodiscard]] Result<Done> checkQuota(const DataUsage& used, const DataQuota& quota);

/// The best value of each statistic named in `updates` (one call may name one several times).
[[nodiscard]] std::map<std::string, std::int32_t> bestPerStatistic(
    const std::vector<StatisticUpdate>& updates);

}  // namespace backend
