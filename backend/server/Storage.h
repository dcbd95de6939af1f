#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/protocol/Messages.h"
#include "backend/protocol/Result.h"
#include "backend/server/RankIndex.h"

namespace backend {

struct Account {
    AccountKey key = 0;
    /// Public id, as clients see it.
    std::string id;
    std::string displayName;
};

struct Session {
    AccountKey account = 0;
    /// Unix seconds after which the ticket is refused.
    std::int64_t expiresAt = 0;
};

/// One account's value on one board.
struct StatisticRow {
    std::string statistic;
    AccountKey account = 0;
    std::int32_t value = 0;
    std::int64_t seq = 0;
};

/// One account of a bulk seed (benchmarks, operator fixtures).
struct SeedEntry {
    std::string customId;
    std::string accountId;
    std::string displayName;
    std::int32_t value = 0;
};

/// Everything the service keeps. Implementations are thread-safe and commit each call before
/// returning (a write that returned ok survives a crash of the process). A failure comes back
/// as a 500 ApiError with code storage_failure, already logged by the implementation; "not
/// found" is never a failure (an empty optional or map). The interface speaks in plain rows
/// and keys so that a second database can implement it without knowing the service.
class Storage {
  public:
    virtual ~Storage() = default;

    /// The account with `customId`; when there is none and `create` is set, a new one with
    /// public id `newId` and an empty display name. Nothing when absent and not created.
    [[nodiscard]] virtual Result<std::optional<Account>> loginAccount(const std::string& customId,
                                                                      bool create,
                                                                      const std::string& newId) = 0;
    [[nodiscard]] virtual Result<std::optional<Account>> accountById(const std::string& id) = 0;
    /// The accounts for `keys`, in the same order; a key without an account gives an Account
    /// with key 0.
    [[nodiscard]] virtual Result<std::vector<Account>> accountsByKey(
        const std::vector<AccountKey>& keys) = 0;
    [[nodiscard]] virtual Result<Done> setDisplayName(AccountKey account,
                                                      const std::string& name) = 0;

    /// Sessions are found by the hash of their ticket only.
    [[nodiscard]] virtual Result<Done> saveSession(const std::string& ticketHash,
                                                   const Session& session) = 0;
    [[nodiscard]] virtual Result<std::optional<Session>> findSession(
        const std::string& ticketHash) = 0;
    /// Drops sessions that expired before `now` (unix seconds).
    [[nodiscard]] virtual Result<Done> purgeSessions(std::int64_t now) = 0;

    [[nodiscard]] virtual Result<StringMap> titleData() = 0;
    [[nodiscard]] virtual Result<Done> setTitleData(const std::string& key,
                                                    const std::string& value) = 0;
    [[nodiscard]] virtual Result<Done> deleteTitleData(const std::string& key) = 0;

    /// `keys` absent: all of the account's keys. Keys without a value are left out.
    [[nodiscard]] virtual Result<StringMap> readPlayerData(
        AccountKey account, const std::optional<std::vector<std::string>>& keys) = 0;
    /// Replaces the named keys only, all in one transaction.
    [[nodiscard]] virtual Result<Done> writePlayerData(AccountKey account,
                                                       const StringMap& data) = 0;

    /// Every board entry, to rebuild the rank indexes at start-up.
    [[nodiscard]] virtual Result<std::vector<StatisticRow>> loadStatistics() = 0;
    /// Inserts or replaces each (statistic, account) row, all in one transaction.
    [[nodiscard]] virtual Result<Done> saveStatistics(const std::vector<StatisticRow>& rows) = 0;
    /// False when there was no such row.
    [[nodiscard]] virtual Result<bool> deleteStatistic(AccountKey account,
                                                       const std::string& statistic) = 0;

    /// Creates the accounts of `entries` with their display names and values on `statistic`,
    /// in one transaction, with sequence numbers after every stored one in entry order (so
    /// earlier entries win ties). For seeding large boards of a database no service has open.
    [[nodiscard]] virtual Result<Done> seedBoard(const std::string& statistic,
                                                 const std::vector<SeedEntry>& entries) = 0;
};

}  // namespace backend
