#pragma once

#include <map>
#include <shared_mutex>
#include <string>
#include <vector>

#include "backend/server/AccountDirectory.h"
#include "backend/server/RankIndex.h"
#include "backend/server/Ranking.h"

namespace backend {

/// Every board as an order-statistics tree in this process (the single-process default);
/// names come from the service's AccountDirectory. Readers share one lock, writers take it
/// only to change the trees: the storage commit happens before, outside it.
class MemoryRanking final : public Ranking {
  public:
    /// `directory` must outlive the ranking.
    explicit MemoryRanking(const AccountDirectory& directory) : directory_(directory) {}

    Result<Done> rebuild(const std::vector<StatisticRow>& rows,
                         const std::vector<Account>& accounts) override;
    Result<Done> apply(const std::vector<StatisticRow>& rows) override;
    Result<Done> remove(const StatisticRow& row) override;
    Result<Done> describe(const Account&) override { return Done{}; }
    Result<std::vector<BoardEntry>> page(const std::string& statistic, std::int64_t start,
                                         std::int64_t max) override;
    Result<std::vector<BoardEntry>> around(const Account& account, const std::string& statistic,
                                           std::int64_t max) override;

  private:
    struct Ranked {
        RankIndex::Entry entry;
        std::int64_t position = 0;
    };
    [[nodiscard]] std::vector<BoardEntry> named(const std::vector<Ranked>& ranked) const;

    const AccountDirectory& directory_;
    mutable std::shared_mutex mutex_;
    /// Boards by statistic name; a board exists from its first entry on.
    std::map<std::string, RankIndex, std::less<>> boards_;
};

}  // namespace backend
