#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "backend/server/Clock.h"
#include "backend/server/Storage.h"

struct sqlite3;

namespace backend {

/// Storage in one SQLite database: a file (WAL journal) or ":memory:". One connection behind a
/// mutex: SQLite serialises writers anyway, and the service's hot reads (positions) are
/// answered by the rank indexes, not here.
class SqliteStorage final : public Storage {
  public:
    /// Opens or creates the database at `path` (":memory:" for one that lives as long as the
    /// object) and its tables. Failures are logged to `log` and returned.
    [[nodiscard]] static Result<std::unique_ptr<SqliteStorage>> open(const std::string& path,
                                                                     LogSink log);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    Result<std::optional<Account>> loginAccount(const std::string& customId, bool create,
                                                const std::string& newId) override;
    Result<std::optional<Account>> accountById(const std::string& id) override;
    Result<std::vector<Account>> accountsByKey(const std::vector<AccountKey>& keys) override;
    Result<Done> setDisplayName(AccountKey account, const std::string& name) override;
    Result<Done> saveSession(const std::string& ticketHash, const Session& session) override;
    Result<std::optional<Session>> findSession(const std::string& ticketHash) override;
    Result<Done> purgeSessions(std::int64_t now) override;
    Result<StringMap> titleData() override;
    Result<Done> setTitleData(const std::string& key, const std::string& value) override;
    Result<Done> deleteTitleData(const std::string& key) override;
    Result<StringMap> readPlayerData(AccountKey account,
                                     const std::optional<std::vector<std::string>>& keys) override;
    Result<Done> writePlayerData(AccountKey account, const StringMap& data) override;
    Result<std::vector<StatisticRow>> loadStatistics() override;
    Result<Done> saveStatistics(const std::vector<StatisticRow>& rows) override;
    Result<bool> deleteStatistic(AccountKey account, const std::string& statistic) override;
    Result<Done> seedBoard(const std::string& statistic,
                           const std::vector<SeedEntry>& entries) override;

  private:
    class Statement;
    struct Statements;

    SqliteStorage(sqlite3* db, LogSink log);
    ApiError failure(const char* what);
    bool exec(const char* sql);
    Result<std::optional<Account>> findAccountByCustomId(const std::string& customId);

    sqlite3* db_;
    LogSink log_;
    std::unique_ptr<Statements> statements_;
    std::mutex mutex_;
};

}  // namespace backend
