#pragma once

#include <cstdint>
#include <string>

#include "backend/protocol/Result.h"
#include "backend/server/Storage.h"

namespace backend {

struct BoardSeedSettings {
    std::string statistic;
    std::int64_t count = 0;
    /// Same seed, same values and names: accounts differ only in their random public ids.
    std::uint64_t seed = 1;
};

/// Fills a board of a database that no service has open with `count` new accounts whose
/// values look like race times (encoded as on the event boards, many of them tied), through
/// the storage's bulk path: a few large transactions, no HTTP. Custom ids are
/// "seed-SEED-STATISTIC-N", so seeding the same board twice with the same seed fails.
[[nodiscard]] Result<Done> seedBoard(Storage& storage, const BoardSeedSettings& settings);

}  // namespace backend
