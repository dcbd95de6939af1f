#pragma once

#include <atomic>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "backend/protocol/Messages.h"
#include "backend/protocol/Result.h"
#include "backend/server/RankIndex.h"
#include "backend/server/Storage.h"

namespace backend {

/// An entry with its position on the board.
struct RankedEntry {
    RankIndex::Entry entry;
    std::int64_t position = 0;
};

/// The rank index of every board, kept equal to the storage: a change is written to the
/// storage first and reaches the index only when that succeeded, all under one write lock, so
/// concurrent updates can neither be lost nor be seen half-done. Reads share the lock.
class Leaderboards {
  public:
    /// Builds the indexes from every stored row; sequence numbers continue after the largest.
    void load(const std::vector<StatisticRow>& rows);

    /// Keeps the best value sent for each statistic (a value that does not beat the stored one
    /// changes nothing, so a tie keeps the earlier submission's place). All changes of one call
    /// are stored in one transaction.
    [[nodiscard]] Result<Done> submit(AccountKey account,
                                      const std::vector<StatisticUpdate>& updates,
                                      Storage& storage);
    /// Removes the account's value from a board; false when it had none.
    [[nodiscard]] Result<bool> remove(AccountKey account, const std::string& statistic,
                                      Storage& storage);

    /// Up to `max` entries from position `start`, in board order; empty for an unknown board.
    [[nodiscard]] std::vector<RankedEntry> page(const std::string& statistic, std::int64_t start,
                                                std::int64_t max) const;

    /// The account's own entry first (value 0 and position = board size when it has none),
    /// then, when it is on the board, the other entries of the `max`-entry window centred on it
    /// as far as the board's ends allow, in board order.
    [[nodiscard]] std::vector<RankedEntry> around(AccountKey account, const std::string& statistic,
                                                  std::int64_t max) const;

  private:
    mutable std::shared_mutex mutex_;
    /// Boards by statistic name; a board exists from its first entry on.
    std::map<std::string, RankIndex> boards_;
    std::int64_t nextSeq_ = 1;
};

}  // namespace backend
