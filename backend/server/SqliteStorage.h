#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/server/Clock.h"
#include "backend/server/IdlePool.h"
#include "backend/server/Storage.h"

namespace backend {

/// Storage in one SQLite database: a file (WAL journal) or ":memory:". Writes go through one
/// writer connection, one group at a time; reads of a file take a connection of their own
/// from a small pool, so in WAL mode they never wait for the writer. An in-memory database
/// exists only in its one connection, which then serves reads too. A file's WAL is
/// checkpointed by a thread of its own, so that no commit waits for a checkpoint's sync.
class SqliteStorage final : public Storage {
  public:
    /// Opens or creates the database at `path` (":memory:" for one that lives as long as the
    /// object) and its tables. Failures are logged to `log` and returned.
    [[nodiscard]] static Result<std::unique_ptr<SqliteStorage>> open(const std::string& path,
                                                                     LogSink log);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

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
    struct Connection;
    class Applier;
    /// A reader borrowed from the pool (or the writer, for an in-memory database), given back
    /// when it goes out of scope.
    class Borrowed;

    SqliteStorage(std::string path, LogSink log);
    [[nodiscard]] Result<std::unique_ptr<Connection>> connect();
    [[nodiscard]] Result<Borrowed> reader();
    ApiError failure(Connection& connection, const char* what);
    void checkpointLoop(std::unique_ptr<Connection> connection);

    std::string path_;
    bool inMemory_ = false;
    LogSink log_;
    std::unique_ptr<Connection> writer_;
    /// Guards writer_ and nextSeq_.
    std::mutex writerMutex_;
    std::int64_t nextSeq_ = 1;
    IdlePool<Connection> idleReaders_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace backend
