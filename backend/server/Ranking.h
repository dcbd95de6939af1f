#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/protocol/Messages.h"
#include "backend/protocol/Result.h"
#include "backend/server/Storage.h"

namespace backend {

/// Where the boards' order lives: in this process (MemoryRanking) or in Redis sorted sets
/// that several server processes share (RedisRanking). The storage stays the source of
/// truth: a ranking only learns rows the storage has committed, and every change it takes is
/// idempotent and order-proof, so a row applied twice or late changes nothing and a missed
/// one is repaired by the next submission of that statistic (or by a rebuild).
class Ranking {
  public:
    virtual ~Ranking() = default;

    /// Replaces every board with `rows` and every account's shown name with `accounts`.
    [[nodiscard]] virtual Result<Done> rebuild(const std::vector<StatisticRow>& rows,
                                               const std::vector<Account>& accounts) = 0;
    /// Each row replaces its account's entry on its board unless that entry is the same row
    /// or holds a higher value (values only rise between deletions).
    [[nodiscard]] virtual Result<Done> apply(const std::vector<StatisticRow>& rows) = 0;
    /// Removes the entry of `row`'s account on its board when it is still that row.
    [[nodiscard]] virtual Result<Done> remove(const StatisticRow& row) = 0;
    /// The public id and display name that board entries show for the account.
    [[nodiscard]] virtual Result<Done> describe(const Account& account) = 0;

    /// Up to `max` entries from position `start`, in board order; empty for an unknown board.
    [[nodiscard]] virtual Result<std::vector<BoardEntry>> page(const std::string& statistic,
                                                               std::int64_t start,
                                                               std::int64_t max) = 0;
    /// The account's own entry first (value 0 and position = board size when it has none),
    /// then, when it is on the board, the other entries of the `max`-entry window centred on
    /// it as far as the board's ends allow, in board order.
    [[nodiscard]] virtual Result<std::vector<BoardEntry>> around(const Account& account,
                                                                 const std::string& statistic,
                                                                 std::int64_t max) = 0;
};

/// The first position of the `max`-entry window centred on `own` on a board of `size`.
[[nodiscard]] std::int64_t windowStart(std::int64_t own, std::int64_t max, std::int64_t size);

}  // namespace backend
