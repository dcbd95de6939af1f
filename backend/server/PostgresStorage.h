#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/server/Clock.h"
#include "backend/server/IdlePool.h"
#include "backend/server/Storage.h"

namespace backend {

/// Storage in a PostgreSQL database through libpq, for more than one server process: the
/// same tables as SQLite, sequence numbers from a database sequence so that every process
/// orders ties the same way, and schema set-up under an advisory lock so that processes may
/// start together. Writes go through one connection, one group at a time; reads take a
/// connection of their own from a small pool.
class PostgresStorage final : public Storage {
  public:
    /// `url` is a libpq connection URI ("postgres://user@host:port/db",
    /// "postgres://user@/db?host=/socket/dir"). Creates the tables when missing. Failures are
    /// logged to `log` (never with the URL, which may hold a password) and returned.
    [[nodiscard]] static Result<std::unique_ptr<PostgresStorage>> open(const std::string& url,
                                                                       LogSink log);
    ~PostgresStorage() override;
    PostgresStorage(const PostgresStorage&) = delete;
    PostgresStorage& operator=(const PostgresStorage&) = delete;

    std::vector<Result<WriteResult>> commit(const std::vector<Write>& writes) override;
    Result<std::optional<Account>> accountById(const std::string& id) override;
    Result<std::vector<Account>> accountsByKey(const std::vector<AccountKey>& keys) override;
    Result<std::optional<Session>> findSession(const std::string& ticketHash) override;
    Result<StringMap> titleData() override;
    Result<StringMap> readPlayerData(AccountKey account,
                                     const std::optional<std::vector<std::string>>& keys) override;
    Result<std::vector<Account>> loadAccounts() override;
    Result<std::vector<StatisticRow>> loadStatistics() override;
    Result<std::vector<std::pair<std::string, Session>>> loadSessions(std::int64_t now) override;
    Result<Done> seedBoard(const std::string& statistic,
                           const std::vector<SeedEntry>& entries) override;

  private:
    class Connection;
    class Applier;
    class Borrowed;

    PostgresStorage(std::string url, LogSink log);
    [[nodiscard]] Result<std::unique_ptr<Connection>> connect();
    [[nodiscard]] Result<Borrowed> reader();

    std::string url_;
    LogSink log_;
    std::unique_ptr<Connection> writer_;
    std::mutex writerMutex_;
    IdlePool<Connection> idleReaders_;
};

}  // namespace backend
