#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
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

/// Per-account limits on player data, checked inside the write's transaction so that two
/// servers writing for the same account cannot both squeeze under them.
struct DataQuota {
    std::size_t maxKeys = 0;
    /// Keys and values together, in bytes.
    std::size_t maxBytes = 0;
};

/// The changes a group commit carries. Each is applied on its own (a refused one changes
/// nothing) inside the batch's one transaction.
struct LoginWrite {
    std::string customId;
    /// Create the account (public id `newId`, empty display name) when no account has the id.
    bool create = true;
    std::string newId;
    /// The session to save for the account; nothing is saved when there is no account.
    std::string ticketHash;
    std::int64_t expiresAt = 0;
};
struct DisplayNameWrite {
    AccountKey account = 0;
    std::string name;
};
struct PlayerDataWrite {
    AccountKey account = 0;
    /// Replaces these keys only.
    StringMap data;
    /// Unset for the operator, whose keys never count against a player.
    std::optional<DataQuota> quota;
};
/// A player-data entry that belongs to a statistic's best.
struct BestData {
    std::string key;
    std::string value;
};
/// Keeps the best value: a row changes only when the value beats the stored one; the new
/// row gets the next sequence number (so ties go to the earlier submission).
struct StatisticsWrite {
    AccountKey account = 0;
    std::vector<StatisticUpdate> updates;
    /// By statistic name: player data written only when this write raises that statistic
    /// (a board's verified run is kept beside the time it came with, never beside another).
    /// Not counted against the player's quota.
    std::map<std::string, BestData> withBest = {};
};
struct StatisticDeleteWrite {
    AccountKey account = 0;
    std::string statistic;
};
/// `value` unset deletes the key.
struct TitleDataWrite {
    std::string key;
    std::optional<std::string> value;
};
/// Drops sessions that expired before `now` (unix seconds).
struct SessionPurgeWrite {
    std::int64_t now = 0;
};
using Write = std::variant<LoginWrite, DisplayNameWrite, PlayerDataWrite, StatisticsWrite,
                           StatisticDeleteWrite, TitleDataWrite, SessionPurgeWrite>;

/// What a write left behind, as far as its kind has anything to say.
struct WriteResult {
    /// LoginWrite: the account, or nothing when there was none and none was created.
    std::optional<Account> account;
    /// StatisticsWrite: the stored row of every statistic it named, changed or not.
    /// StatisticDeleteWrite: the deleted row; empty when there was none.
    std::vector<StatisticRow> rows;
};

/// Everything the service keeps. Implementations are thread-safe. Writes come in groups
/// (`commit`) and are durable once it returns: a write whose result is ok survives a crash of
/// the process. A failure comes back as a 500 ApiError with code storage_failure, already
/// logged by the implementation; "not found" is never a failure (an empty optional or map).
/// The interface speaks in plain rows and keys so that each database implements it without
/// knowing the service; one conformance suite runs against every implementation.
class Storage {
  public:
    virtual ~Storage() = default;

    /// Applies `writes` in order in one transaction and returns one result per write. A write
    /// refused on its own (a quota) gives its error and leaves the others alone; when the
    /// transaction itself fails, every result is that failure and nothing is stored.
    [[nodiscard]] virtual std::vector<Result<WriteResult>> commit(
        const std::vector<Write>& writes) = 0;

    [[nodiscard]] virtual Result<std::optional<Account>> accountById(const std::string& id) = 0;
    /// The accounts for `keys`, in the same order; a key without an account gives an Account
    /// with key 0.
    [[nodiscard]] virtual Result<std::vector<Account>> accountsByKey(
        const std::vector<AccountKey>& keys) = 0;
    /// Sessions are found by the hash of their ticket only.
    [[nodiscard]] virtual Result<std::optional<Session>> findSession(
        const std::string& ticketHash) = 0;

    [[nodiscard]] virtual Result<StringMap> titleData() = 0;
    /// `keys` absent: all of the account's keys. Keys without a value are left out.
    [[nodiscard]] virtual Result<StringMap> readPlayerData(
        AccountKey account, const std::optional<std::vector<std::string>>& keys) = 0;

    /// Every account, every board entry and every session that has not expired at `now`: what
    /// the service loads into memory at start-up.
    [[nodiscard]] virtual Result<std::vector<Account>> loadAccounts() = 0;
    [[nodiscard]] virtual Result<std::vector<StatisticRow>> loadStatistics() = 0;
    [[nodiscard]] virtual Result<std::vector<std::pair<std::string, Session>>> loadSessions(
        std::int64_t now) = 0;

    /// Creates the accounts of `entries` with their display names and values on `statistic`,
    /// in one transaction, with sequence numbers after every stored one in entry order (so
    /// earlier entries win ties). For seeding large boards of a database no service has open.
    [[nodiscard]] virtual Result<Done> seedBoard(const std::string& statistic,
                                                 const std::vector<SeedEntry>& entries) = 0;
};

}  // namespace backend
