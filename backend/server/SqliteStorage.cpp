/*
 * Keeps accounts, sessions, title data, player data and statistics in one SQLite database, with
 * one writer connection and readers opened as needed. commit runs a batch under writerMutex_ in
 * one transaction and passes each write to the Applier; a write that fails is undone through its
 * savepoint. Reads borrow a connection, copy the rows out and reset the statement before the
 * connection goes back. nextSeq_ numbers statistics rows under the writer's mutex and returns to
 * its old value when a whole batch fails. A file database also has a checkpoint thread with its
 * own connection.
 */
#include "backend/server/SqliteStorage.h"

#include <map>
#include <string_view>
#include <utility>

#include <sqlite3.h>

#include "backend/server/StorageRules.h"

namespace backend {
namespace {

// How long SQLite keeps retrying a locked database before it gives up with SQLITE_BUSY, as when
// another process is writing the same file.
constexpr int kBusyTimeoutMs = 5000;
/// How often the WAL is copied back into the database file (and how stale a checkpoint may
/// be); SQLite's own checkpoints run inside whichever commit crosses their threshold.
constexpr auto kCheckpointInterval = std::chrono::milliseconds(500);
/// Pages (4 KiB) the WAL may reach before a commit checkpoints it itself.
constexpr const char* kBackstopCheckpointPragma = "PRAGMA wal_autocheckpoint=8192";
/// 64 MiB of page cache (negative: KiB) instead of SQLite's 2 MiB: the account indexes of a
/// million-entry board stay in memory while it is seeded and loaded.
constexpr const char* kCacheSizePragma = "PRAGMA cache_size=-65536";

// connect runs this on each new connection, so it must stay harmless to repeat. accounts.key, as
// an INTEGER PRIMARY KEY, is the table's rowid, which is why sqlite3_last_insert_rowid yields a
// new account's key. The primary keys of player_data and statistics keep one account's data, and
// one board's rows, side by side.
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

/// A prepared statement, reset after each use by the scope that steps it.
class Statement {
  public:
    // A failed prepare leaves the statement null instead of throwing; Connection::valid looks for
    // that before connect hands the connection out. The persistent flag tells SQLite that the
    // statement will be kept and reused.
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
        // SQLite refuses new bindings on a statement that has been stepped and not reset. Clearing
        // turns values left from the previous use into NULL.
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
        // The result is kept because the reset comes before the answer. A statement that yields a
        // row gives SQLITE_ROW and so counts as not completed.
        const int rc = step();
        reset();
        return rc == SQLITE_DONE;
    }

    std::int64_t integer(int column) { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) {
        // The text is fetched before its length, since sqlite3_column_bytes measures the form the
        // column was last converted to. The explicit length keeps embedded zero bytes, and NULL
        // reads as an empty string. The copy is needed because SQLite's pointer is no longer valid
        // after the next step or reset.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return data ? std::string(data,
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }

  private:
    void bindOne(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string need not
        // outlive the call to bind.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void bindOne(int index, const std::string& text) { bindOne(index, std::string_view(text)); }
    void bindOne(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    void bindOne(int index, std::int32_t value) { sqlite3_bind_int64(stmt_, index, value); }

    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

/// One open connection with its prepared statements.
struct SqliteStorage::Connection {
    // The tables must exist already, as preparing a statement checks its names against the schema.
    // upsertStatistic changes an existing row only for a strictly higher value. playerDataUsage
    // casts to BLOB to count bytes, not characters: in UTF-8 the key "é" with the value "ab"
    // counts 2 + 2 = 4. BEGIN IMMEDIATE takes the write lock at the start, so a rival writer is
    // met there and not halfway through a batch.
    explicit Connection(sqlite3* handle)
        : db(handle),
          accountByCustomId(
              db, "SELECT key, public_id, display_name FROM accounts WHERE custom_id = ?"),
          accountByPublicId(
              db, "SELECT key, public_id, display_name FROM accounts WHERE public_id = ?"),
          accountByKey(db, "SELECT key, public_id, display_name FROM accounts WHERE key = ?"),
          allAccounts(db, "SELECT key, public_id, display_name FROM accounts"),
          insertAccount(db,
                        "INSERT INTO accounts(public_id, custom_id, display_name) VALUES(?, ?, ?)"),
          setDisplayName(db, "UPDATE accounts SET display_name = ? WHERE key = ?"),
          insertSession(db,
                        "INSERT OR REPLACE INTO sessions(ticket_hash, account, expires_at) "
                        "VALUES(?, ?, ?)"),
          findSession(db, "SELECT account, expires_at FROM sessions WHERE ticket_hash = ?"),
          liveSessions(db,
                       "SELECT ticket_hash, account, expires_at FROM sessions WHERE "
                       "expires_at >= ?"),
          purgeSessions(db, "DELETE FROM sessions WHERE expires_at < ?"),
          titleData(db, "SELECT key, value FROM title_data ORDER BY key"),
          setTitleData(db, "INSERT OR REPLACE INTO title_data(key, value) VALUES(?, ?)"),
          deleteTitleData(db, "DELETE FROM title_data WHERE key = ?"),
          allPlayerData(db, "SELECT key, value FROM player_data WHERE account = ? ORDER BY key"),
          onePlayerData(db, "SELECT value FROM player_data WHERE account = ? AND key = ?"),
          setPlayerData(db,
                        "INSERT OR REPLACE INTO player_data(account, key, value) VALUES(?, ?, ?)"),
          playerDataUsage(db,
                          "SELECT COUNT(*), COALESCE(SUM(length(CAST(key AS BLOB)) + "
                          "length(CAST(value AS BLOB))), 0) FROM player_data WHERE account = ?"),
          loadStatistics(db, "SELECT name, account, value, seq FROM statistics"),
          upsertStatistic(db,
                          "INSERT INTO statistics(name, account, value, seq) VALUES(?, ?, ?, ?) "
                          "ON CONFLICT(name, account) DO UPDATE SET value = excluded.value, "
                          "seq = excluded.seq WHERE excluded.value > statistics.value"),
          insertStatistic(db,
                          "INSERT INTO statistics(name, account, value, seq) VALUES(?, ?, ?, ?)"),
          oneStatistic(db, "SELECT value, seq FROM statistics WHERE name = ? AND account = ?"),
          deleteStatistic(db, "DELETE FROM statistics WHERE account = ? AND name = ?"),
          lastSeq(db, "SELECT COALESCE(MAX(seq), 0) FROM statistics"),
          begin(db, "BEGIN IMMEDIATE"),
          commit(db, "COMMIT"),
          rollback(db, "ROLLBACK"),
          savepoint(db, "SAVEPOINT one_write"),
          release(db, "RELEASE one_write"),
          rollbackToSavepoint(db, "ROLLBACK TO one_write") {}

    // The statements are finalised after this body runs; close_v2 waits for them.
    ~Connection() { sqlite3_close_v2(db); }

    // A new statement must be added to this list too, or a failed prepare of it goes unnoticed
    // until its first use.
    [[nodiscard]] bool valid() const {
        for (const Statement* s : {&accountByCustomId,
                                   &accountByPublicId,
                                   &accountByKey,
                                   &allAccounts,
                                   &insertAccount,
                                   &setDisplayName,
                                   &insertSession,
                                   &findSession,
                                   &liveSessions,
                                   &purgeSessions,
                                   &titleData,
                                   &setTitleData,
                                   &deleteTitleData,
                                   &allPlayerData,
                                   &onePlayerData,
                                   &setPlayerData,
                                   &playerDataUsage,
                                   &loadStatistics,
                                   &upsertStatistic,
                                   &insertStatistic,
                                   &oneStatistic,
                                   &deleteStatistic,
                                   &lastSeq,
                                   &begin,
                                   &commit,
                                   &rollback,
                                   &savepoint,
                                   &release,
                                   &rollbackToSavepoint}) {
            if (!s->valid()) {
                return false;
            }
        }
        return true;
    }

    bool exec(const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Declared before the statements because members are initialised in declaration order and each
    // statement is prepared on this handle.
    sqlite3* db;
    Statement accountByCustomId, accountByPublicId, accountByKey, allAccounts, insertAccount,
        setDisplayName;
    Statement insertSession, findSession, liveSessions, purgeSessions;
    Statement titleData, setTitleData, deleteTitleData;
    Statement allPlayerData, onePlayerData, setPlayerData, playerDataUsage;
    Statement loadStatistics, upsertStatistic, insertStatistic, oneStatistic, deleteStatistic,
        lastSeq;
    Statement begin, commit, rollback, savepoint, release, rollbackToSavepoint;
};

// Lends a connection for one read: either a reader that goes back to idleReaders_ on destruction,
// or the writer with writerMutex_ held throughout. References to the connection's statements must
// not outlive it, as another thread may borrow the connection next.
class SqliteStorage::Borrowed {
  public:
    Borrowed(SqliteStorage& owner, std::unique_ptr<Connection> connection)
        : owner_(&owner), connection_(std::move(connection)) {}
    /// The writer itself, held under its mutex (in-memory databases).
    explicit Borrowed(SqliteStorage& owner) : owner_(&owner), writerLock_(owner.writerMutex_) {}
    // Needed because the declared destructor suppresses the implicit move. A moved-from object has
    // a null connection_, so the reader is given back once, by the last holder.
    Borrowed(Borrowed&&) = default;
    ~Borrowed() {
        if (connection_) {
            owner_->idleReaders_.giveBack(std::move(connection_));
        }
    }
    // A null connection_ stands for the writer, which writerLock_ guards in that case.
    Connection& operator*() { return connection_ ? *connection_ : *owner_->writer_; }
    Connection* operator->() { return &**this; }

  private:
    SqliteStorage* owner_;
    std::unique_ptr<Connection> connection_;
    std::unique_lock<std::mutex> writerLock_;
};

namespace {

/// Reads an account from the current row of a (key, public_id, display_name) query.
Account accountAt(Statement& q) {
    return Account{q.integer(0), q.text(1), q.text(2)};
}

}  // namespace

/// Applies one write on the writer connection inside the batch's transaction.
class SqliteStorage::Applier {
  public:
    // std::visit in commit picks the overload for the write's type, so a new kind of Write needs
    // one here to compile. An overload that fails may leave part of its work in the transaction:
    // it just returns the error, and commit rolls back to the savepoint.
    Applier(SqliteStorage& storage, Connection& c) : storage_(storage), c_(c) {}

    // Finds the account by custom id, creates it if it is missing and w.create is set, then saves
    // the session for it. For an unknown id with create unset the write still succeeds, with no
    // account in the result and no session saved.
    Result<WriteResult> operator()(const LoginWrite& w) {
        WriteResult result;
        Statement& find = c_.accountByCustomId.bind(w.customId);
        const int rc = find.step();
        if (rc == SQLITE_ROW) {
            result.account = accountAt(find);
        }
        // accountAt has copied the columns by now, so the row can be let go. Of the codes checked
        // next, SQLITE_DONE just means that no such account exists.
        find.reset();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            return fail("reading an account");
        }
        if (!result.account && w.create) {
            if (!c_.insertAccount.bind(w.newId, w.customId, std::string()).run()) {
                return fail("creating an account");
            }
            // The rowid is read straight after the insert on the same connection, while
            // writerMutex_ keeps other inserts on it out.
            result.account = Account{sqlite3_last_insert_rowid(c_.db), w.newId, ""};
        }
        if (result.account &&
            !c_.insertSession.bind(w.ticketHash, result.account->key, w.expiresAt).run()) {
            return fail("saving a session");
        }
        return result;
    }

    Result<WriteResult> operator()(const DisplayNameWrite& w) {
        // An UPDATE that matches no row completes as well, so an unknown account key is not
        // reported as an error.
        if (!c_.setDisplayName.bind(w.name, w.account).run()) {
            return fail("setting a display name");
        }
        return WriteResult{};
    }

    Result<WriteResult> operator()(const PlayerDataWrite& w) {
        for (const auto& [key, value] : w.data) {
            if (!c_.setPlayerData.bind(w.account, key, value).run()) {
                return fail("writing player data");
            }
        }
        // Usage is measured after the new values are in, so a replaced value counts once, at its
        // new size: 100 bytes overwritten by 40 count as 40. When the quota check fails, the
        // returned error makes commit undo what the loop wrote. A write without a quota skips the
        // check.
        if (w.quota) {
            Statement& usage = c_.playerDataUsage.bind(w.account);
            // This aggregate query gives one row even for an account without data (0 and 0), so
            // any other outcome is a failure.
            if (usage.step() != SQLITE_ROW) {
                usage.reset();
                return fail("measuring player data");
            }
            const DataUsage used{static_cast<std::size_t>(usage.integer(0)),
                                 static_cast<std::size_t>(usage.integer(1))};
            usage.reset();
            if (auto ok = checkQuota(used, *w.quota); !ok) {
                return ok.error();
            }
        }
        return WriteResult{};
    }

    // Stores the values that beat the saved ones and returns the row now in the table for each
    // statistic handled, whether or not this write changed it.
    Result<WriteResult> operator()(const StatisticsWrite& w) {
        WriteResult result;
        for (const auto& [name, value] : bestPerStatistic(w.updates)) {
            if (!c_.upsertStatistic.bind(name, w.account, value, storage_.nextSeq_).run()) {
                return fail("saving statistics");
            }
            // No change means that the stored value was equal or higher. With 500 stored and
            // nextSeq_ at 8, sending 500 leaves the row and the counter alone; sending 510 stores
            // 510 with seq 8 and moves the counter to 9.
            if (sqlite3_changes(c_.db) > 0) {
                ++storage_.nextSeq_;
                // Data that belongs to a best is written only when the value improved, and inside
                // the same savepoint, so a value and its data are kept or undone together.
                const auto kept = w.withBest.find(name);
                if (kept != w.withBest.end() &&
                    !c_.setPlayerData.bind(w.account, kept->second.key, kept->second.value).run()) {
                    return fail("keeping a best's data");
                }
            }
            // The upsert has either inserted the row or found one, so a missing row here is a
            // failure and not an empty answer.
            Statement& stored = c_.oneStatistic.bind(name, w.account);
            if (stored.step() != SQLITE_ROW) {
                stored.reset();
                return fail("reading a statistic");
            }
            result.rows.push_back(
                {name, w.account, static_cast<std::int32_t>(stored.integer(0)), stored.integer(1)});
            stored.reset();
        }
        return result;
    }

    Result<WriteResult> operator()(const StatisticDeleteWrite& w) {
        WriteResult result;
        // The row is read before it is deleted so that the result can tell what was removed. If
        // there was none, the write succeeds with no rows.
        Statement& stored = c_.oneStatistic.bind(w.statistic, w.account);
        const int rc = stored.step();
        if (rc == SQLITE_ROW) {
            result.rows.push_back({w.statistic, w.account,
                                   static_cast<std::int32_t>(stored.integer(0)),
                                   stored.integer(1)});
        }
        stored.reset();
        if ((rc != SQLITE_ROW && rc != SQLITE_DONE) ||
            !c_.deleteStatistic.bind(w.account, w.statistic).run()) {
            return fail("deleting a statistic");
        }
        return result;
    }

    Result<WriteResult> operator()(const TitleDataWrite& w) {
        // A write without a value deletes the key; deleting a key that is not there completes too.
        const bool ok = w.value ? c_.setTitleData.bind(w.key, *w.value).run()
                                : c_.deleteTitleData.bind(w.key).run();
        if (!ok) {
            return fail("writing title data");
        }
        return WriteResult{};
    }

    Result<WriteResult> operator()(const SessionPurgeWrite& w) {
        // The comparison is strict: a session that expires exactly at w.now stays, which matches
        // loadSessions, where expires_at >= now counts as live.
        if (!c_.purgeSessions.bind(w.now).run()) {
            return fail("purging sessions");
        }
        return WriteResult{};
    }

  private:
    ApiError fail(const char* what) { return storage_.failure(c_, what); }

    SqliteStorage& storage_;
    Connection& c_;
};

// inMemory_ is worked out from the member path_, as the parameter has been moved from, so the
// class must declare path_ before it.
SqliteStorage::SqliteStorage(std::string path, LogSink log)
    : path_(std::move(path)), inMemory_(path_ == ":memory:"), log_(std::move(log)) {}

SqliteStorage::~SqliteStorage() {
    {
        std::lock_guard lock(checkpointMutex_);
        // Set under the mutex so that the checkpoint thread cannot test the flag, miss the
        // notification and then sleep through another interval.
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    // No thread exists for an in-memory database or when open failed before starting it. A running
    // one uses this object through a raw pointer, so it must end before the members are destroyed.
    if (checkpointer_.joinable()) {
        checkpointer_.join();
    }
}

void SqliteStorage::checkpointLoop(std::unique_ptr<Connection> connection) {
    std::unique_lock lock(checkpointMutex_);
    // wait_for returns false when the interval passes without a stop, which runs one checkpoint,
    // and true once stopping_ is set, which ends the loop. The mutex is held during the
    // checkpoint, so the destructor waits for a running one to finish.
    while (!checkpointWake_.wait_for(lock, kCheckpointInterval, [this] { return stopping_; })) {
        // PASSIVE never blocks the writer or the readers; what it cannot copy now it copies
        // next time.
        connection->exec("PRAGMA wal_checkpoint(PASSIVE)");
    }
}

// Opens one connection, sets it up and prepares its statements; the writer, the checkpoint thread
// and new readers all come from here.
Result<std::unique_ptr<SqliteStorage::Connection>> SqliteStorage::connect() {
    sqlite3* db = nullptr;
    // NOMUTEX switches off SQLite's own locking of the connection, so two threads must never use
    // one at once. writerMutex_, the lending of readers and the checkpoint thread's separate
    // connection keep to that.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. It holds the message, which is
        // therefore copied first, and it still has to be closed.
        const std::string message = "cannot open SQLite database '" + path_ +
                                    "': " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        log_(message);
        return ApiError{500, errc::kStorageFailure, message};
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // WAL lets readers (the pool, the admin tool, a backup) go on while the writer commits;
    // NORMAL sync in WAL mode never corrupts the file and loses at most the last commits on
    // power loss, not on a crash of the process.
    const bool configured =
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON",
                     nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, kCacheSizePragma, nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Built after the schema, which its statements need. From here on the Connection owns the
    // handle, so the error return below closes it too.
    auto connection = std::make_unique<Connection>(db);
    if (!configured || !connection->valid()) {
        return failure(*connection, "cannot set up the database");
    }
    return connection;
}

// Sets up in a fixed order: the writer, then the next sequence number, then for a file the
// checkpoint thread. On an error the partly built storage is destroyed on return.
Result<std::unique_ptr<SqliteStorage>> SqliteStorage::open(const std::string& path, LogSink log) {
    std::unique_ptr<SqliteStorage> storage(new SqliteStorage(path, std::move(log)));
    auto writer = storage->connect();
    if (!writer) {
        return writer.error();
    }
    storage->writer_ = std::move(writer.value());
    Statement& last = storage->writer_->lastSeq.bind();
    if (last.step() != SQLITE_ROW) {
        last.reset();
        return storage->failure(*storage->writer_, "reading the last sequence number");
    }
    // Numbering goes on after the highest stored seq: 41 gives 42, and an empty table, where the
    // query yields 0, gives 1.
    storage->nextSeq_ = last.integer(0) + 1;
    last.reset();
    // An in-memory database has no WAL file to copy back, and a second connection to ":memory:"
    // would open a separate, empty database.
    if (!storage->inMemory_) {
        auto checkpointer = storage->connect();
        // The background checkpoints keep the WAL short; SQLite's own, inside a commit, stay
        // as a backstop should they fall behind (or a process never live long enough to run
        // one). Whatever a crashed process left in the WAL is copied back now.
        if (!checkpointer || !storage->writer_->exec(kBackstopCheckpointPragma) ||
            !storage->writer_->exec("PRAGMA wal_checkpoint(TRUNCATE)")) {
            return storage->failure(*storage->writer_, "setting up checkpoints");
        }
        // The raw pointer stays valid when the unique_ptr is returned, because the object itself
        // does not move. The lambda is mutable so that it can move the connection on into the
        // loop.
        storage->checkpointer_ =
            std::thread([s = storage.get(), c = std::move(checkpointer.value())]() mutable {
                s->checkpointLoop(std::move(c));
            });
    }
    return storage;
}

// Logs SQLite's own message but puts only the short description into the returned error.
// sqlite3_errmsg tells of the connection's latest failed call, so call this before using the
// connection for anything else.
ApiError SqliteStorage::failure(Connection& connection, const char* what) {
    const std::string message =
        std::string("storage: ") + what + ": " + sqlite3_errmsg(connection.db);
    log_(message);
    return {500, errc::kStorageFailure, std::string("storage failure: ") + what};
}

// Takes an idle reader or opens a new one when none is idle. In memory it lends the writer and
// locks writerMutex_, which is not recursive, so a thread that holds that mutex must not call
// this.
Result<SqliteStorage::Borrowed> SqliteStorage::reader() {
    if (inMemory_) {
        return Borrowed(*this);
    }
    if (auto idle = idleReaders_.take()) {
        return Borrowed(*this, std::move(idle));
    }
    auto connection = connect();
    if (!connection) {
        return connection.error();
    }
    return Borrowed(*this, std::move(connection.value()));
}

// Applies the batch in one transaction and returns one result per write, in the same order. If the
// second of three writes breaks its quota, the first and third are still committed and the results
// are value, error, value. Only a failure of the transaction itself fails the whole batch.
std::vector<Result<WriteResult>> SqliteStorage::commit(const std::vector<Write>& writes) {
    std::lock_guard lock(writerMutex_);
    Connection& c = *writer_;
    const std::int64_t seqBefore = nextSeq_;
    // Used when nothing of the batch is kept: each write gets the same error, and the sequence
    // numbers handed out go back, since the rows that carried them are gone.
    const auto all = [&](const ApiError& error) {
        nextSeq_ = seqBefore;
        return std::vector<Result<WriteResult>>(writes.size(), error);
    };
    if (!c.begin.bind().run()) {
        return all(failure(c, "beginning a transaction"));
    }
    std::vector<Result<WriteResult>> results;
    results.reserve(writes.size());
    Applier applier(*this, c);
    for (const Write& write : writes) {
        if (!c.savepoint.bind().run()) {
            c.rollback.bind().run();
            return all(failure(c, "opening a savepoint"));
        }
        Result<WriteResult> result = std::visit(applier, write);
        if (!result) {
            // ROLLBACK TO undoes the write but leaves the savepoint open, so the release below is
            // needed after a failure as well as after a success. Sequence numbers used by the
            // undone write are not taken back, which leaves gaps but no duplicates.
            c.rollbackToSavepoint.bind().run();
        }
        c.release.bind().run();
        results.push_back(std::move(result));
    }
    if (!c.commit.bind().run()) {
        // The error is built before the rollback, whose own outcome would replace SQLite's
        // message.
        const ApiError error = failure(c, "committing");
        c.rollback.bind().run();
        return all(error);
    }
    return results;
}

// An unknown id is a success with an empty optional; errors are kept for failures of the storage.
// The statement is reset before either outcome, so the connection goes back to the pool with no
// read open.
Result<std::optional<Account>> SqliteStorage::accountById(const std::string& id) {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    Statement& q = c.value()->accountByPublicId.bind(id);
    const int rc = q.step();
    std::optional<Account> account;
    if (rc == SQLITE_ROW) {
        account = accountAt(q);
    }
    q.reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        return failure(*c.value(), "reading an account");
    }
    return account;
}

Result<std::vector<Account>> SqliteStorage::accountsByKey(const std::vector<AccountKey>& keys) {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    std::vector<Account> accounts;
    accounts.reserve(keys.size());
    for (AccountKey key : keys) {
        Statement& q = c.value()->accountByKey.bind(key);
        const int rc = q.step();
        // An unknown key gets a default Account so that the answer stays in step with the request:
        // for keys 4, 99 and 7 with 99 unknown, the middle entry of three is the empty one.
        accounts.push_back(rc == SQLITE_ROW ? accountAt(q) : Account{});
        q.reset();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            return failure(*c.value(), "reading accounts");
        }
    }
    return accounts;
}

// Looks at the hash alone: a session that has expired but is not yet purged is returned as well,
// with its expiry for the caller to compare.
Result<std::optional<Session>> SqliteStorage::findSession(const std::string& ticketHash) {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    Statement& q = c.value()->findSession.bind(ticketHash);
    const int rc = q.step();
    std::optional<Session> session;
    if (rc == SQLITE_ROW) {
        session = Session{q.integer(0), q.integer(1)};
    }
    q.reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        return failure(*c.value(), "reading a session");
    }
    return session;
}

Result<StringMap> SqliteStorage::titleData() {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    Statement& q = c.value()->titleData.bind();
    StringMap data;
    int rc;
    // The loop ends on the last row or on an error alike, so rc is checked afterwards; on an error
    // the rows read so far are dropped and not returned as if complete.
    while ((rc = q.step()) == SQLITE_ROW) {
        data.emplace(q.text(0), q.text(1));
    }
    q.reset();
    if (rc != SQLITE_DONE) {
        return failure(*c.value(), "reading title data");
    }
    return data;
}

// Unset keys ask for all of the account's data, while an empty list asks for nothing and gives an
// empty map. Requested keys that are not stored are left out of the answer without an error.
Result<StringMap> SqliteStorage::readPlayerData(
    AccountKey account, const std::optional<std::vector<std::string>>& keys) {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    StringMap data;
    if (!keys) {
        Statement& q = c.value()->allPlayerData.bind(account);
        int rc;
        while ((rc = q.step()) == SQLITE_ROW) {
            data.emplace(q.text(0), q.text(1));
        }
        q.reset();
        if (rc != SQLITE_DONE) {
            return failure(*c.value(), "reading player data");
        }
        return data;
    }
    for (const std::string& key : *keys) {
        Statement& q = c.value()->onePlayerData.bind(account, key);
        const int rc = q.step();
        if (rc == SQLITE_ROW) {
            data.emplace(key, q.text(0));
        }
        q.reset();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            return failure(*c.value(), "reading player data");
        }
    }
    return data;
}

Result<std::vector<Account>> SqliteStorage::loadAccounts() {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    Statement& q = c.value()->allAccounts.bind();
    std::vector<Account> accounts;
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) {
        accounts.push_back(accountAt(q));
    }
    q.reset();
    if (rc != SQLITE_DONE) {
        return failure(*c.value(), "loading accounts");
    }
    return accounts;
}

Result<std::vector<StatisticRow>> SqliteStorage::loadStatistics() {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    Statement& q = c.value()->loadStatistics.bind();
    std::vector<StatisticRow> rows;
    int rc;
    // The columns are read by position, so this must follow the order name, account, value, seq in
    // the loadStatistics query.
    while ((rc = q.step()) == SQLITE_ROW) {
        rows.push_back(
            {q.text(0), q.integer(1), static_cast<std::int32_t>(q.integer(2)), q.integer(3)});
    }
    q.reset();
    if (rc != SQLITE_DONE) {
        return failure(*c.value(), "loading statistics");
    }
    return rows;
}

// Loads the sessions still live at now, including one that expires exactly then.
Result<std::vector<std::pair<std::string, Session>>> SqliteStorage::loadSessions(std::int64_t now) {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    Statement& q = c.value()->liveSessions.bind(now);
    std::vector<std::pair<std::string, Session>> sessions;
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) {
        sessions.emplace_back(q.text(0), Session{q.integer(1), q.integer(2)});
    }
    q.reset();
    if (rc != SQLITE_DONE) {
        return failure(*c.value(), "loading sessions");
    }
    return sessions;
}

// Creates an account and a statistics row per entry in one transaction, all or nothing. These are
// plain inserts, so an id that already exists fails the whole seeding; it does not update the old
// row.
Result<Done> SqliteStorage::seedBoard(const std::string& statistic,
                                      const std::vector<SeedEntry>& entries) {
    std::lock_guard lock(writerMutex_);
    Connection& c = *writer_;
    if (!c.begin.bind().run()) {
        return failure(c, "seeding a board");
    }
    // Counted in a local so that nextSeq_ stays as it was on the error returns. With nextSeq_ at
    // 1, three entries take 1, 2 and 3, and it becomes 4 after the commit.
    std::int64_t seq = nextSeq_;
    for (const SeedEntry& entry : entries) {
        // The && guarantees that the account is inserted before its rowid is read as the key for
        // the statistics row.
        const bool ok =
            c.insertAccount.bind(entry.accountId, entry.customId, entry.displayName).run() &&
            c.insertStatistic
                .bind(statistic, static_cast<std::int64_t>(sqlite3_last_insert_rowid(c.db)),
                      entry.value, seq++)
                .run();
        if (!ok) {
            const ApiError error = failure(c, "seeding a board");
            c.rollback.bind().run();
            return error;
        }
    }
    if (!c.commit.bind().run()) {
        const ApiError error = failure(c, "seeding a board");
        c.rollback.bind().run();
        return error;
    }
    nextSeq_ = seq;
    return Done{};
}

}  // namespace backend
