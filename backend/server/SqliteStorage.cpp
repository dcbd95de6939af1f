#include "backend/server/SqliteStorage.h"

#include <string_view>
#include <utility>

#include <sqlite3.h>

namespace backend {
namespace {

constexpr int kBusyTimeoutMs = 5000;
/// 64 MiB of page cache (negative: KiB) instead of SQLite's 2 MiB: the account indexes of a
/// million-entry board stay in memory while it is seeded and while its names are read.
constexpr const char* kCacheSizePragma = "PRAGMA cache_size=-65536";

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    key INTEGER PRIMARY KEY,
    public_id TEXT NOT NULL UNIQUE,
    custom_id TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS sessions(
    ticket_hash TEXT PRIMARY KEY,
    account INTEGER NOT NULL REFERENCES accounts(key),
    expires_at INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_at);
CREATE TABLE IF NOT EXISTS title_data(
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS player_data(
    account INTEGER NOT NULL REFERENCES accounts(key),
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY(account, key)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS statistics(
    name TEXT NOT NULL,
    account INTEGER NOT NULL REFERENCES accounts(key),
    value INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY(name, account)) WITHOUT ROWID;
)sql";

}  // namespace

/// A prepared statement, reset after each use by the scope that steps it.
class SqliteStorage::Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
            SQLITE_OK) {
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] bool valid() const { return stmt_ != nullptr; }

    /// Binds parameters 1, 2, … in order, after a reset; only bound parameters reach SQL.
    template <class... Args>
    Statement& bind(const Args&... args) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        int index = 0;
        (bindOne(++index, args), ...);
        return *this;
    }
    /// SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(stmt_); }
    void reset() { sqlite3_reset(stmt_); }
    /// Runs a statement that returns no rows; true when it completed.
    bool run() {
        const int rc = step();
        reset();
        return rc == SQLITE_DONE;
    }

    std::int64_t integer(int column) { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return data ? std::string(data,
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }

  private:
    void bindOne(int index, std::string_view text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void bindOne(int index, const std::string& text) { bindOne(index, std::string_view(text)); }
    void bindOne(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    void bindOne(int index, std::int32_t value) { sqlite3_bind_int64(stmt_, index, value); }

    sqlite3_stmt* stmt_ = nullptr;
};

struct SqliteStorage::Statements {
    explicit Statements(sqlite3* db)
        : accountByCustomId(
              db, "SELECT key, public_id, display_name FROM accounts WHERE custom_id = ?"),
          accountByPublicId(db,
                            "SELECT key, public_id, display_name FROM accounts WHERE "
                            "public_id = ?"),
          accountByKey(db, "SELECT key, public_id, display_name FROM accounts WHERE key = ?"),
          insertAccount(db,
                        "INSERT INTO accounts(public_id, custom_id, display_name) VALUES(?, ?, ?)"),
          setDisplayName(db, "UPDATE accounts SET display_name = ? WHERE key = ?"),
          insertSession(db,
                        "INSERT OR REPLACE INTO sessions(ticket_hash, account, expires_at) "
                        "VALUES(?, ?, ?)"),
          findSession(db, "SELECT account, expires_at FROM sessions WHERE ticket_hash = ?"),
          purgeSessions(db, "DELETE FROM sessions WHERE expires_at < ?"),
          titleData(db, "SELECT key, value FROM title_data ORDER BY key"),
          setTitleData(db, "INSERT OR REPLACE INTO title_data(key, value) VALUES(?, ?)"),
          deleteTitleData(db, "DELETE FROM title_data WHERE key = ?"),
          allPlayerData(db, "SELECT key, value FROM player_data WHERE account = ? ORDER BY key"),
          onePlayerData(db, "SELECT value FROM player_data WHERE account = ? AND key = ?"),
          setPlayerData(db,
                        "INSERT OR REPLACE INTO player_data(account, key, value) VALUES(?, ?, ?)"),
          loadStatistics(db, "SELECT name, account, value, seq FROM statistics"),
          setStatistic(db,
                       "INSERT OR REPLACE INTO statistics(name, account, value, seq) "
                       "VALUES(?, ?, ?, ?)"),
          deleteStatistic(db, "DELETE FROM statistics WHERE account = ? AND name = ?"),
          lastSeq(db, "SELECT COALESCE(MAX(seq), 0) FROM statistics"),
          begin(db, "BEGIN IMMEDIATE"),
          commit(db, "COMMIT"),
          rollback(db, "ROLLBACK") {}

    [[nodiscard]] bool valid() const {
        for (const Statement* s :
             {&accountByCustomId, &accountByPublicId, &accountByKey,    &insertAccount,
              &setDisplayName,    &insertSession,     &findSession,     &purgeSessions,
              &titleData,         &setTitleData,      &deleteTitleData, &allPlayerData,
              &onePlayerData,     &setPlayerData,     &loadStatistics,  &setStatistic,
              &deleteStatistic,   &lastSeq,           &begin,           &commit,
              &rollback}) {
            if (!s->valid()) {
                return false;
            }
        }
        return true;
    }

    Statement accountByCustomId, accountByPublicId, accountByKey, insertAccount, setDisplayName;
    Statement insertSession, findSession, purgeSessions;
    Statement titleData, setTitleData, deleteTitleData;
    Statement allPlayerData, onePlayerData, setPlayerData;
    Statement loadStatistics, setStatistic, deleteStatistic, lastSeq;
    Statement begin, commit, rollback;
};

namespace {

/// Runs `body` inside BEGIN IMMEDIATE … COMMIT; rolls back when it fails.
template <class Statements, class Body>
bool transaction(Statements& s, Body&& body) {
    if (s.begin.bind().step() != SQLITE_DONE) {
        return false;
    }
    if (!body() || s.commit.bind().step() != SQLITE_DONE) {
        s.rollback.bind().step();
        return false;
    }
    return true;
}

}  // namespace

SqliteStorage::SqliteStorage(sqlite3* db, LogSink log) : db_(db), log_(std::move(log)) {}

SqliteStorage::~SqliteStorage() {
    statements_.reset();
    sqlite3_close(db_);
}

Result<std::unique_ptr<SqliteStorage>> SqliteStorage::open(const std::string& path, LogSink log) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        const std::string message = std::string("cannot open SQLite database '") + path +
                                    "': " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        log(message);
        return ApiError{500, errc::kStorageFailure, message};
    }
    std::unique_ptr<SqliteStorage> storage(new SqliteStorage(db, std::move(log)));
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // WAL lets a second process (the admin tool, a backup) read while the service writes;
    // NORMAL sync in WAL mode never corrupts the file and loses at most the last commits on
    // power loss, not on a crash of the process.
    const bool configured = storage->exec("PRAGMA journal_mode=WAL") &&
                            storage->exec("PRAGMA synchronous=NORMAL") &&
                            storage->exec(kCacheSizePragma) &&
                            storage->exec("PRAGMA foreign_keys=ON") && storage->exec(kSchema);
    if (!configured) {
        return storage->failure("cannot set up the database");
    }
    storage->statements_ = std::make_unique<Statements>(db);
    if (!storage->statements_->valid()) {
        return storage->failure("cannot prepare statements");
    }
    return storage;
}

ApiError SqliteStorage::failure(const char* what) {
    const std::string message = std::string("storage: ") + what + ": " + sqlite3_errmsg(db_);
    log_(message);
    return {500, errc::kStorageFailure, std::string("storage failure: ") + what};
}

bool SqliteStorage::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Result<std::optional<Account>> SqliteStorage::findAccountByCustomId(const std::string& customId) {
    Statement& q = statements_->accountByCustomId.bind(customId);
    const int rc = q.step();
    std::optional<Account> account;
    if (rc == SQLITE_ROW) {
        account = Account{q.integer(0), q.text(1), q.text(2)};
    }
    q.reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        return failure("reading an account");
    }
    return account;
}

Result<std::optional<Account>> SqliteStorage::loginAccount(const std::string& customId, bool create,
                                                           const std::string& newId) {
    std::lock_guard lock(mutex_);
    auto found = findAccountByCustomId(customId);
    if (!found || found.value() || !create) {
        return found;
    }
    Statement& insert = statements_->insertAccount.bind(newId, customId, std::string());
    if (!insert.run()) {
        return failure("creating an account");
    }
    return std::optional<Account>(Account{sqlite3_last_insert_rowid(db_), newId, ""});
}

Result<std::optional<Account>> SqliteStorage::accountById(const std::string& id) {
    std::lock_guard lock(mutex_);
    Statement& q = statements_->accountByPublicId.bind(id);
    const int rc = q.step();
    std::optional<Account> account;
    if (rc == SQLITE_ROW) {
        account = Account{q.integer(0), q.text(1), q.text(2)};
    }
    q.reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        return failure("reading an account");
    }
    return account;
}

Result<std::vector<Account>> SqliteStorage::accountsByKey(const std::vector<AccountKey>& keys) {
    std::lock_guard lock(mutex_);
    std::vector<Account> accounts;
    accounts.reserve(keys.size());
    for (AccountKey key : keys) {
        Statement& q = statements_->accountByKey.bind(key);
        const int rc = q.step();
        accounts.push_back(rc == SQLITE_ROW ? Account{q.integer(0), q.text(1), q.text(2)}
                                            : Account{});
        q.reset();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            return failure("reading accounts");
        }
    }
    return accounts;
}

Result<Done> SqliteStorage::setDisplayName(AccountKey account, const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement& q = statements_->setDisplayName.bind(name, account);
    if (!q.run()) {
        return failure("setting a display name");
    }
    return Done{};
}

Result<Done> SqliteStorage::saveSession(const std::string& ticketHash, const Session& session) {
    std::lock_guard lock(mutex_);
    Statement& q = statements_->insertSession.bind(ticketHash, session.account, session.expiresAt);
    if (!q.run()) {
        return failure("saving a session");
    }
    return Done{};
}

Result<std::optional<Session>> SqliteStorage::findSession(const std::string& ticketHash) {
    std::lock_guard lock(mutex_);
    Statement& q = statements_->findSession.bind(ticketHash);
    const int rc = q.step();
    std::optional<Session> session;
    if (rc == SQLITE_ROW) {
        session = Session{q.integer(0), q.integer(1)};
    }
    q.reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        return failure("reading a session");
    }
    return session;
}

Result<Done> SqliteStorage::purgeSessions(std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement& q = statements_->purgeSessions.bind(now);
    if (!q.run()) {
        return failure("purging sessions");
    }
    return Done{};
}

Result<StringMap> SqliteStorage::titleData() {
    std::lock_guard lock(mutex_);
    Statement& q = statements_->titleData.bind();
    StringMap data;
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) {
        data.emplace(q.text(0), q.text(1));
    }
    q.reset();
    if (rc != SQLITE_DONE) {
        return failure("reading title data");
    }
    return data;
}

Result<Done> SqliteStorage::setTitleData(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    Statement& q = statements_->setTitleData.bind(key, value);
    if (!q.run()) {
        return failure("writing title data");
    }
    return Done{};
}

Result<Done> SqliteStorage::deleteTitleData(const std::string& key) {
    std::lock_guard lock(mutex_);
    Statement& q = statements_->deleteTitleData.bind(key);
    if (!q.run()) {
        return failure("deleting title data");
    }
    return Done{};
}

Result<StringMap> SqliteStorage::readPlayerData(
    AccountKey account, const std::optional<std::vector<std::string>>& keys) {
    std::lock_guard lock(mutex_);
    StringMap data;
    if (!keys) {
        Statement& q = statements_->allPlayerData.bind(account);
        int rc;
        while ((rc = q.step()) == SQLITE_ROW) {
            data.emplace(q.text(0), q.text(1));
        }
        q.reset();
        if (rc != SQLITE_DONE) {
            return failure("reading player data");
        }
        return data;
    }
    for (const std::string& key : *keys) {
        Statement& q = statements_->onePlayerData.bind(account, key);
        const int rc = q.step();
        if (rc == SQLITE_ROW) {
            data.emplace(key, q.text(0));
        }
        q.reset();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            return failure("reading player data");
        }
    }
    return data;
}

Result<Done> SqliteStorage::writePlayerData(AccountKey account, const StringMap& data) {
    std::lock_guard lock(mutex_);
    const bool ok = transaction(*statements_, [&] {
        for (const auto& [key, value] : data) {
            Statement& q = statements_->setPlayerData.bind(account, key, value);
            if (!q.run()) {
                return false;
            }
        }
        return true;
    });
    if (!ok) {
        return failure("writing player data");
    }
    return Done{};
}

Result<std::vector<StatisticRow>> SqliteStorage::loadStatistics() {
    std::lock_guard lock(mutex_);
    Statement& q = statements_->loadStatistics.bind();
    std::vector<StatisticRow> rows;
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) {
        rows.push_back(
            {q.text(0), q.integer(1), static_cast<std::int32_t>(q.integer(2)), q.integer(3)});
    }
    q.reset();
    if (rc != SQLITE_DONE) {
        return failure("loading statistics");
    }
    return rows;
}

Result<Done> SqliteStorage::saveStatistics(const std::vector<StatisticRow>& rows) {
    std::lock_guard lock(mutex_);
    const bool ok = transaction(*statements_, [&] {
        for (const StatisticRow& row : rows) {
            Statement& q =
                statements_->setStatistic.bind(row.statistic, row.account, row.value, row.seq);
            if (!q.run()) {
                return false;
            }
        }
        return true;
    });
    if (!ok) {
        return failure("saving statistics");
    }
    return Done{};
}

Result<bool> SqliteStorage::deleteStatistic(AccountKey account, const std::string& statistic) {
    std::lock_guard lock(mutex_);
    Statement& q = statements_->deleteStatistic.bind(account, statistic);
    if (!q.run()) {
        return failure("deleting a statistic");
    }
    return sqlite3_changes(db_) > 0;
}

Result<Done> SqliteStorage::seedBoard(const std::string& statistic,
                                      const std::vector<SeedEntry>& entries) {
    std::lock_guard lock(mutex_);
    const bool ok = transaction(*statements_, [&] {
        Statement& last = statements_->lastSeq.bind();
        if (last.step() != SQLITE_ROW) {
            last.reset();
            return false;
        }
        std::int64_t seq = last.integer(0) + 1;
        last.reset();
        for (const SeedEntry& entry : entries) {
            Statement& insert =
                statements_->insertAccount.bind(entry.accountId, entry.customId, entry.displayName);
            const int inserted = insert.step();
            insert.reset();
            if (inserted != SQLITE_DONE) {
                return false;
            }
            Statement& stat = statements_->setStatistic.bind(
                statistic, static_cast<std::int64_t>(sqlite3_last_insert_rowid(db_)), entry.value,
                seq++);
            const int saved = stat.step();
            stat.reset();
            if (saved != SQLITE_DONE) {
                return false;
            }
        }
        return true;
    });
    if (!ok) {
        return failure("seeding a board");
    }
    return Done{};
}

}  // namespace backend
