/*
 * Keeps two maps in step, public id to key and key to entry, changing them under an exclusive lock
 * and reading them under a shared one. Lookups return copies, so results stay valid after the lock
 * is released.
 */
#include "backend/server/AccountDirectory.h"

#include <mutex>

namespace backend {

void AccountDirectory::load(std::vector<Account> accounts) {
    std::unique_lock lock(mutex_);
    byKey_.clear();
    byId_.clear();
    byKey_.reserve(accounts.size());
    byId_.reserve(accounts.size());
    for (Account& account : accounts) {
        // The id is copied here before the next line moves it away, so these two lines cannot be
        // swapped.
        byId_.emplace(account.id, account.key);
        byKey_.emplace(account.key, Entry{std::move(account.id), std::move(account.displayName)});
    }
}

void AccountDirectory::put(const Account& account) {
    std::unique_lock lock(mutex_);
    byId_[account.id] = account.key;
    byKey_[account.key] = Entry{account.id, account.displayName};
}

void AccountDirectory::setDisplayName(AccountKey key, const std::string& name) {
    std::unique_lock lock(mutex_);
    // Uses find, not operator[], so that an unknown key does not create an entry without an id.
    if (const auto it = byKey_.find(key); it != byKey_.end()) {
        it->second.displayName = name;
    }
}

std::optional<Account> AccountDirectory::findById(std::string_view id) const {
    std::shared_lock lock(mutex_);
    const auto it = byId_.find(id);
    if (it == byId_.end()) {
        return std::nullopt;
    }
    // at() relies on each key in byId_ also being in byKey_, which holds because both are filled
    // under one lock.
    const Entry& entry = byKey_.at(it->second);
    return Account{it->second, entry.id, entry.displayName};
}

std::optional<Account> AccountDirectory::findByKey(AccountKey key) const {
    std::shared_lock lock(mutex_);
    const auto it = byKey_.find(key);
    if (it == byKey_.end()) {
        return std::nullopt;
    }
    return Account{key, it->second.id, it->second.displayName};
}

std::vector<Account> AccountDirectory::describe(const std::vector<AccountKey>& keys) const {
    std::vector<Account> accounts;
    accounts.reserve(keys.size());
    std::shared_lock lock(mutex_);
    for (AccountKey key : keys) {
        const auto it = byKey_.find(key);
        // The placeholder keeps results aligned with `keys`: for {7, 99} with 99 unknown, the
        // second element has key 0.
        accounts.push_back(
            it == byKey_.end() ? Account{} : Account{key, it->second.id, it->second.displayName});
    }
    return accounts;
}

}  // namespace backend
