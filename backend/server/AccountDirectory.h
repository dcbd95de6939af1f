#pragma once

#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/server/Storage.h"

namespace backend {

/// Accounts in memory: public id to key and key to (public id, display name), so that
/// lookups and board replies never wait for the storage. Filled at start-up and written
/// through after each commit. Thread-safe; readers share the lock.
class AccountDirectory {
  public:
    void load(std::vector<Account> accounts);
    /// Adds or replaces the account.
    void put(const Account& account);
    /// Changes a known account's display name; unknown keys are ignored.
    void setDisplayName(AccountKey key, const std::string& name);

    [[nodiscard]] std::optional<Account> findById(std::string_view id) const;
    [[nodiscard]] std::optional<Account> findByKey(AccountKey key) const;
    /// Public id and display name of each key, in order; an unknown key gives an empty
    /// Account with key 0.
    [[nodiscard]] std::vector<Account> describe(const std::vector<AccountKey>& keys) const;

  private:
    struct Entry {
        std::string id;
        std::string displayName;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    mutable std::shared_mutex mutex_;
    std::unordered_map<AccountKey, Entry> byKey_;
    std::unordered_map<std::string, AccountKey, Hash, std::equal_to<>> byId_;
};

}  // namespace backend
