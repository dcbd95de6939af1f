/*
 * Holds each entry twice: in a tree sorted by board order and in a map by account. The map
 * supplies the exact value and sequence number the tree needs to find an account's node, so set()
 * and erase() must change both together. Positions and pages are then read from the tree alone.
 */
#include "backend/server/RankIndex.h"

namespace backend {

void RankIndex::set(const Entry& entry) {
    auto [it, inserted] = byAccount_.try_emplace(entry.account, entry);
    if (!inserted) {
        // The map holds the only copy of the old key, so the tree node must go before that copy is
        // overwritten.
        tree_.erase(it->second);
        it->second = entry;
    }
    tree_.insert(entry);
}

bool RankIndex::erase(AccountKey account) {
    const auto it = byAccount_.find(account);
    if (it == byAccount_.end()) {
        return false;
    }
    tree_.erase(it->second);
    byAccount_.erase(it);
    return true;
}

std::optional<RankIndex::Entry> RankIndex::find(AccountKey account) const {
    const auto it = byAccount_.find(account);
    if (it == byAccount_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<std::int64_t> RankIndex::position(AccountKey account) const {
    const auto it = byAccount_.find(account);
    if (it == byAccount_.end()) {
        return std::nullopt;
    }
    // Counts the entries that sort before this one, so the leader gets 0.
    return static_cast<std::int64_t>(tree_.order_of_key(it->second));
}

std::vector<RankIndex::Entry> RankIndex::range(std::int64_t start, std::int64_t count) const {
    std::vector<Entry> entries;
    if (start < 0 || count <= 0 || start >= size()) {
        return entries;
    }
    entries.reserve(static_cast<std::size_t>(std::min(count, size() - start)));
    for (auto it = tree_.find_by_order(static_cast<std::size_t>(start));
         it != tree_.end() && static_cast<std::int64_t>(entries.size()) < count; ++it) {
        entries.push_back(*it);
    }
    return entries;
}

}  // namespace backend
