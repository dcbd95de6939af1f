#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

namespace backend {

/// Internal account number (the storage's row id); public ids are mapped to it once per call.
using AccountKey = std::int64_t;

/// One board's entries in board order: highest value first, ties to the earlier submission
/// (lower sequence number). Position lookups and range reads cost O(log n): the entries live
/// in libstdc++'s order-statistics red-black tree (__gnu_pbds with
/// tree_order_statistics_node_update), which keeps subtree sizes in its nodes. A sorted vector
/// would make every score update O(n); a skip list or a home-made augmented tree would only
/// repeat what the library already provides. Not thread-safe: Leaderboards locks around it.
class RankIndex {
  public:
    struct Entry {
        AccountKey account = 0;
        std::int32_t value = 0;
        /// Service-wide submission counter; unique, so it also makes every key distinct.
        std::int64_t seq = 0;
    };

    /// Puts `account` at (value, seq), replacing an entry it had.
    void set(const Entry& entry);
    /// Removes `account`'s entry; false when it had none.
    bool erase(AccountKey account);
    [[nodiscard]] std::optional<Entry> find(AccountKey account) const;
    /// Board position from 0, or nothing when the account has no entry.
    [[nodiscard]] std::optional<std::int64_t> position(AccountKey account) const;
    /// Up to `count` entries from position `start` on, in board order.
    [[nodiscard]] std::vector<Entry> range(std::int64_t start, std::int64_t count) const;
    [[nodiscard]] std::int64_t size() const { return static_cast<std::int64_t>(tree_.size()); }

  private:
    struct BoardOrder {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.value != b.value ? a.value > b.value : a.seq < b.seq;
        }
    };
    using Tree = __gnu_pbds::tree<Entry, __gnu_pbds::null_type, BoardOrder, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;

    Tree tree_;
    /// Lookup only, never iterated, so its order cannot leak into any answer.
    std::unordered_map<AccountKey, Entry> byAccount_;
};

}  // namespace backend
