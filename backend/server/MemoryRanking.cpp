/*
 * Serves board pages from one in-memory RankIndex per statistic. rebuild replaces all boards, then
 * apply and remove carry over single committed rows, using values and sequence numbers to ignore
 * rows that no longer matter. Reads collect positions under the shared lock and look up names
 * after releasing it.
 */
#include "backend/server/MemoryRanking.h"

#include <algorithm>
#include <mutex>

namespace backend {

// First position of a max-entry window around own, kept inside the board. With size 20 and max 5,
// own 10 gives 8, own 1 gives 0 and own 19 gives 15. A board smaller than max starts at 0.
std::int64_t windowStart(std::int64_t own, std::int64_t max, std::int64_t size) {
    return std::clamp(own - (max - 1) / 2, std::int64_t{0}, std::max(std::int64_t{0}, size - max));
}

Result<Done> MemoryRanking::rebuild(const std::vector<StatisticRow>& rows,
                                    const std::vector<Account>&) {
    std::unique_lock lock(mutex_);
    boards_.clear();
    for (const StatisticRow& row : rows) {
        boards_[row.statistic].set({row.account, row.value, row.seq});
    }
    return Done{};
}

Result<Done> MemoryRanking::apply(const std::vector<StatisticRow>& rows) {
    std::unique_lock lock(mutex_);
    for (const StatisticRow& row : rows) {
        RankIndex& board = boards_[row.statistic];
        const auto current = board.find(row.account);
        // Commits may arrive here out of order: if 12 is already on the board, a late row with 10
        // is ignored. An equal seq means the same stored row, which needs no second set.
        if (!current || (current->seq != row.seq && row.value > current->value)) {
            board.set({row.account, row.value, row.seq});
        }
    }
    return Done{};
}

Result<Done> MemoryRanking::remove(const StatisticRow& row) {
    std::unique_lock lock(mutex_);
    if (const auto board = boards_.find(row.statistic); board != boards_.end()) {
        // A matching seq shows that the board still holds the deleted row; a newer submission by
        // the same account has another seq and stays.
        if (const auto current = board->second.find(row.account);
            current && current->seq == row.seq) {
            board->second.erase(row.account);
        }
    }
    return Done{};
}

std::vector<BoardEntry> MemoryRanking::named(const std::vector<Ranked>& ranked) const {
    std::vector<AccountKey> keys;
    keys.reserve(ranked.size());
    for (const Ranked& r : ranked) {
        keys.push_back(r.entry.account);
    }
    // Read by index below, so describe must return one account per key, in the same order.
    const std::vector<Account> accounts = directory_.describe(keys);
    std::vector<BoardEntry> entries;
    entries.reserve(ranked.size());
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        entries.push_back(
            {accounts[i].id, accounts[i].displayName, ranked[i].position, ranked[i].entry.value});
    }
    return entries;
}

Result<std::vector<BoardEntry>> MemoryRanking::page(const std::string& statistic,
                                                    std::int64_t start, std::int64_t max) {
    std::vector<Ranked> ranked;
    {
        std::shared_lock lock(mutex_);
        const auto board = boards_.find(statistic);
        if (board == boards_.end()) {
            return std::vector<BoardEntry>{};
        }
        std::int64_t position = start;
        for (const RankIndex::Entry& entry : board->second.range(start, max)) {
            ranked.push_back({entry, position++});
        }
    }
    return named(ranked);
}

Result<std::vector<BoardEntry>> MemoryRanking::around(const Account& account,
                                                      const std::string& statistic,
                                                      std::int64_t max) {
    std::vector<Ranked> ranked;
    {
        std::shared_lock lock(mutex_);
        const auto board = boards_.find(statistic);
        const std::int64_t size = board == boards_.end() ? 0 : board->second.size();
        const std::optional<std::int64_t> own =
            board == boards_.end() ? std::nullopt : board->second.position(account.key);
        if (!own) {
            // An account without an entry gets value 0 and the position just past the last entry.
            ranked.push_back({{account.key, 0, 0}, size});
        } else {
            ranked.push_back({*board->second.find(account.key), *own});
            std::int64_t position = windowStart(*own, max, size);
            for (const RankIndex::Entry& entry : board->second.range(position, max)) {
                if (position != *own) {
                    ranked.push_back({entry, position});
                }
                ++position;
            }
        }
    }
    // Both branches above put the caller first, so entries[0] exists and is the caller's.
    std::vector<BoardEntry> entries = named(ranked);
    // The caller's account may be new to this process's directory; it is named as given.
    if (entries[0].accountId.empty()) {
        entries[0].accountId = account.id;
        entries[0].displayName = account.displayName;
    }
    return entries;
}

}  // namespace backend
