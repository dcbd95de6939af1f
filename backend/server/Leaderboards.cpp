/*
 * Answers rank queries from one in-memory index per statistic and changes those indexes in step
 * with the storage. load must run before the first submit, because it moves the next sequence
 * number past the stored ones. submit and remove hold the write lock across the storage call, so a
 * reader waits for the database too, and sees a board either before or after the change.
 */
#include "backend/server/Leaderboards.h"

#include <algorithm>
#include <mutex>

namespace backend {

void Leaderboards::load(const std::vector<StatisticRow>& rows) {
    std::unique_lock lock(mutex_);
    boards_.clear();
    nextSeq_ = 1;
    for (const StatisticRow& row : rows) {
        boards_[row.statistic].set({row.account, row.value, row.seq});
        // Rows numbered 4, 9 and 7 leave nextSeq_ at 10, whatever their order.
        nextSeq_ = std::max(nextSeq_, row.seq + 1);
    }
}

Result<Done> Leaderboards::submit(AccountKey account, const std::vector<StatisticUpdate>& updates,
                                  Storage& storage) {
    std::unique_lock lock(mutex_);
    // The best of this call per statistic, starting from what the board holds.
    std::map<std::string, StatisticRow> changed;
    // Numbers are drawn from a local copy, so a failed save leaves nextSeq_ as it was.
    std::int64_t seq = nextSeq_;
    for (const StatisticUpdate& update : updates) {
        std::optional<std::int32_t> best;
        if (const auto it = changed.find(update.name); it != changed.end()) {
            best = it->second.value;
        } else if (const auto board = boards_.find(update.name); board != boards_.end()) {
            if (const auto entry = board->second.find(account)) {
                best = entry->value;
            }
        }
        // With 50 on the board, updates of 50, 60 and 55 keep only 60: the first ties, and the
        // last is compared with the 60 already in changed.
        if (!best || update.value > *best) {
            changed[update.name] = {update.name, account, update.value, seq++};
        }
    }
    if (changed.empty()) {
        return Done{};
    }
    std::vector<StatisticRow> rows;
    for (const auto& [name, row] : changed) {
        rows.push_back(row);
    }
    // No board has been touched yet, so returning here leaves the indexes equal to the storage.
    if (auto saved = storage.saveStatistics(rows); !saved) {
        return saved;
    }
    nextSeq_ = seq;
    for (const StatisticRow& row : rows) {
        boards_[row.statistic].set({row.account, row.value, row.seq});
    }
    return Done{};
}

Result<bool> Leaderboards::remove(AccountKey account, const std::string& statistic,
                                  Storage& storage) {
    std::unique_lock lock(mutex_);
    auto deleted = storage.deleteStatistic(account, statistic);
    // Tests that the storage call worked; the bool inside tells whether a row was there.
    if (deleted) {
        if (const auto board = boards_.find(statistic); board != boards_.end()) {
            board->second.erase(account);
        }
    }
    return deleted;
}

std::vector<RankedEntry> Leaderboards::page(const std::string& statistic, std::int64_t start,
                                            std::int64_t max) const {
    std::shared_lock lock(mutex_);
    std::vector<RankedEntry> entries;
    const auto board = boards_.find(statistic);
    if (board == boards_.end()) {
        return entries;
    }
    std::int64_t position = start;
    for (const RankIndex::Entry& entry : board->second.range(start, max)) {
        entries.push_back({entry, position++});
    }
    return entries;
}

std::vector<RankedEntry> Leaderboards::around(AccountKey account, const std::string& statistic,
                                              std::int64_t max) const {
    std::shared_lock lock(mutex_);
    const auto board = boards_.find(statistic);
    const std::int64_t size = board == boards_.end() ? 0 : board->second.size();
    const std::optional<std::int64_t> own =
        board == boards_.end() ? std::nullopt : board->second.position(account);
    if (!own) {
        return {{{account, 0, 0}, size}};
    }
    // Of 100 entries with max 10, position 50 gives a window from 46, position 2 one from 0 and
    // position 98 one from 90, so the window stays full near both ends.
    const std::int64_t first =
        std::clamp(*own - (max - 1) / 2, std::int64_t{0}, std::max(std::int64_t{0}, size - max));
    std::vector<RankedEntry> entries{{*board->second.find(account), *own}};
    std::int64_t position = first;
    for (const RankIndex::Entry& entry : board->second.range(first, max)) {
        if (position != *own) {
            entries.push_back({entry, position});
        }
        ++position;
    }
    return entries;
}

}  // namespace backend
