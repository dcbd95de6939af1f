/*
 * Stores accounts, sessions, title data, player data and statistics in PostgreSQL through libpq.
 * Writes share one connection under writerMutex_: commit runs a batch as one transaction, and
 * Applier chooses the statements for each kind of write. Reads borrow a connection from
 * idleReaders_, or open one when none is idle, so they do not wait for the writer. open sets up
 * the schema before any connection prepares its statements, because those name the tables. A
 * database failure is logged with libpq's message, while the caller gets a 500 with a short label.
 */
#include "backend/server/PostgresStorage.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

#include <libpq-fe.h>

#include "backend/server/StorageRules.h"

namespace backend {
namespace {

/// Any number: every server process takes this advisory lock while it sets up the schema.
constexpr std::int64_t kSchemaLock = 0x5350524e54;

// Every statement has IF NOT EXISTS, so running this on each start leaves existing tables alone.
// For the same reason, a column changed here does not reach a database that already has the table.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    key BIGSERIAL PRIMARY KEY,
    public_id TEXT NOT NULL UNIQUE,
    custom_id TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS sessions(
    ticket_hash TEXT PRIMARY KEY,
    account BIGINT NOT NULL REFERENCES accounts(key),
    expires_at BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_at);
CREATE TABLE IF NOT EXISTS title_data(
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS player_data(
    account BIGINT NOT NULL REFERENCES accounts(key),
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY(account, key));
CREATE TABLE IF NOT EXISTS statistics(
    name TEXT NOT NULL,
    account BIGINT NOT NULL REFERENCES accounts(key),
    value INTEGER NOT NULL,
    seq BIGINT NOT NULL,
    PRIMARY KEY(name, account));
CREATE SEQUENCE IF NOT EXISTS statistic_seq;
)sql";

/// Every statement, prepared once per connection under its index as name.
enum Sql : int {
    kAccountByCustomId,
    kAccountByPublicId,
    kAccountByKey,
    kAllAccounts,
    // Yields the new key, or no row when the custom id is taken. A public id that is already taken
    // is still an error.
    kInsertAccount,
    kSetDisplayName,
    kInsertSession,
    kFindSession,
    // Takes expiry times from now on, and kPurgeSessions those before it, so a session that
    // expires exactly now still counts as live.
    kLiveSessions,
    kPurgeSessions,
    kTitleData,
    kSetTitleData,
    kDeleteTitleData,
    kAllPlayerData,
    kOnePlayerData,
    kSetPlayerData,
    // Gives the key count and the bytes of keys and values together, with 0 bytes for an account
    // that has no data.
    kPlayerDataUsage,
    kLoadStatistics,
    // Replaces a row only for a strictly larger value, so a tie keeps the old seq. A losing
    // attempt still uses up a number from the sequence, which therefore has gaps.
    kUpsertStatistic,
    kOneStatistic,
    // Takes the account first and the name second, the reverse of kOneStatistic.
    kDeleteStatistic,
    // A plain insert: an existing row for the same name and account makes it fail.
    kSeedStatistic,
    kSqlCount
};

// Must follow the Sql enum entry by entry, since the enum value is both the index here and the
// prepared name. The compiler does not notice two swapped texts, and a forgotten one leaves a null
// at the end.
constexpr std::array<const char*, kSqlCount> kStatements = {
    "SELECT key, public_id, display_name FROM accounts WHERE custom_id = $1",
    "SELECT key, public_id, display_name FROM accounts WHERE public_id = $1",
    "SELECT key, public_id, display_name FROM accounts WHERE key = $1",
    "SELECT key, public_id, display_name FROM accounts",
    "INSERT INTO accounts(public_id, custom_id, display_name) VALUES($1, $2, $3) "
    "ON CONFLICT (custom_id) DO NOTHING RETURNING key",
    "UPDATE accounts SET display_name = $1 WHERE key = $2",
    "INSERT INTO sessions(ticket_hash, account, expires_at) VALUES($1, $2, $3) "
    "ON CONFLICT (ticket_hash) DO UPDATE SET account = EXCLUDED.account, "
    "expires_at = EXCLUDED.expires_at",
    "SELECT account, expires_at FROM sessions WHERE ticket_hash = $1",
    "SELECT ticket_hash, account, expires_at FROM sessions WHERE expires_at >= $1",
    "DELETE FROM sessions WHERE expires_at < $1",
    "SELECT key, value FROM title_data ORDER BY key",
    "INSERT INTO title_data(key, value) VALUES($1, $2) "
    "ON CONFLICT (key) DO UPDATE SET value = EXCLUDED.value",
    "DELETE FROM title_data WHERE key = $1",
    "SELECT key, value FROM player_data WHERE account = $1 ORDER BY key",
    "SELECT value FROM player_data WHERE account = $1 AND key = $2",
    "INSERT INTO player_data(account, key, value) VALUES($1, $2, $3) "
    "ON CONFLICT (account, key) DO UPDATE SET value = EXCLUDED.value",
    "SELECT COUNT(*), COALESCE(SUM(octet_length(key) + octet_length(value)), 0) "
    "FROM player_data WHERE account = $1",
    "SELECT name, account, value, seq FROM statistics",
    "INSERT INTO statistics(name, account, value, seq) "
    "VALUES($1, $2, $3, nextval('statistic_seq')) ON CONFLICT (name, account) DO UPDATE "
    "SET value = EXCLUDED.value, seq = EXCLUDED.seq WHERE EXCLUDED.value > statistics.value",
    "SELECT value, seq FROM statistics WHERE name = $1 AND account = $2",
    "DELETE FROM statistics WHERE account = $1 AND name = $2 RETURNING value, seq",
    "INSERT INTO statistics(name, account, value, seq) "
    "VALUES($1, $2, $3, nextval('statistic_seq'))",
};

// Lets a unique_ptr free the result on every return path.
struct ClearResult {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ClearResult>;

// Results arrive in text format, so numbers are parsed here. An SQL NULL reads as an empty string
// and would give 0; the columns read this way are NOT NULL or computed without nulls.
std::int64_t integer(const PGresult* r, int row, int column) {
    return std::strtoll(PQgetvalue(r, row, column), nullptr, 10);
}
// Copies the value, because libpq's pointer is valid only as long as the PGresult.
std::string text(const PGresult* r, int row, int column) {
    return std::string(PQgetvalue(r, row, column),
                       static_cast<std::size_t>(PQgetlength(r, row, column)));
}
// Expects key, public_id and display_name in this order, as the four account SELECTs list them.
Account accountAt(const PGresult* r, int row) {
    return Account{integer(r, row, 0), text(r, row, 1), text(r, row, 2)};
}

}  // namespace

/// One libpq connection with every statement prepared.
class PostgresStorage::Connection {
  public:
    // Takes over the PGconn, even one that failed to connect, since libpq wants PQfinish for that
    // too. The log is held by reference and must outlive the connection.
    Connection(PGconn* connection, LogSink& log) : pg_(connection), log_(log) {}
    ~Connection() { PQfinish(pg_); }

    [[nodiscard]] bool prepare() {
        for (int i = 0; i < kSqlCount; ++i) {
            // No parameter types are given, so the server infers them from the columns; that is
            // why run can send everything as text.
            ResultPtr r(PQprepare(pg_, std::to_string(i).c_str(), kStatements[i], 0, nullptr));
            if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
                return false;
            }
        }
        return true;
    }

    /// Runs a prepared statement with text parameters; null on failure (already logged).
    template <class... Args>
    ResultPtr run(Sql sql, const Args&... args) {
        // Owns the strings that values points into, so it must stay alive until the call below
        // returns.
        const std::array<std::string, sizeof...(Args)> texts{toText(args)...};
        // The extra element keeps the array from having size zero for a statement without
        // parameters.
        std::array<const char*, sizeof...(Args) + 1> values{};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            values[i] = texts[i].c_str();
        }
        // The null lengths and formats mean text parameters, and the last 0 asks for text results,
        // which integer and text rely on.
        ResultPtr r(PQexecPrepared(pg_, std::to_string(sql).c_str(), static_cast<int>(texts.size()),
                                   values.data(), nullptr, nullptr, 0));
        // A query that finds no rows still has status PGRES_TUPLES_OK, so a non-null result says
        // only that the statement ran; callers look at PQntuples for the rest.
        const ExecStatusType status = PQresultStatus(r.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            return nullptr;
        }
        return r;
    }
    /// Runs plain SQL without parameters; true when it worked.
    bool exec(const char* sql) {
        // PQexec accepts several commands in one string, which kSchema needs; a prepared statement
        // holds just one.
        ResultPtr r(PQexec(pg_, sql));
        const ExecStatusType status = PQresultStatus(r.get());
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }

    // PQerrorMessage describes the latest command on this connection, so call this before running
    // another one, a ROLLBACK included.
    ApiError failure(const char* what) {
        log_(std::string("storage: ") + what + ": " + PQerrorMessage(pg_));
        return {500, errc::kStorageFailure, std::string("storage failure: ") + what};
    }

  private:
    static std::string toText(const std::string& s) { return s; }
    static std::string toText(std::int64_t v) { return std::to_string(v); }
    static std::string toText(std::int32_t v) { return std::to_string(v); }

    PGconn* pg_;
    LogSink& log_;
};

// Lends a reader connection for the length of a scope and returns it to the pool at the end, on
// error returns as well.
class PostgresStorage::Borrowed {
  public:
    Borrowed(PostgresStorage& owner, std::unique_ptr<Connection> connection)
        : owner_(&owner), connection_(std::move(connection)) {}
    Borrowed(Borrowed&&) = default;
    // A moved-from object holds null here, so a connection that was passed along is given back
    // once, by its last holder.
    ~Borrowed() {
        if (connection_) {
            owner_->idleReaders_.giveBack(std::move(connection_));
        }
    }
    Connection* operator->() { return connection_.get(); }

  private:
    PostgresStorage* owner_;
    std::unique_ptr<Connection> connection_;
};

// Visitor with one overload per kind of write, run by commit inside a savepoint. It leaves
// transaction control to commit: an overload may return an error halfway through its statements,
// and commit then undoes those already run.
class PostgresStorage::Applier {
  public:
    explicit Applier(Connection& c) : c_(c) {}

    // Finds the account by custom id, creates it if asked, and saves the session for it. An
    // unknown id without create is no error: the result has no account and no session is written.
    Result<WriteResult> operator()(const LoginWrite& w) {
        WriteResult result;
        auto found = c_.run(kAccountByCustomId, w.customId);
        if (!found) {
            return c_.failure("reading an account");
        }
        if (PQntuples(found.get()) == 1) {
            result.account = accountAt(found.get(), 0);
        } else if (w.create) {
            // Another process may create the same account at the same moment: the insert
            // then does nothing and the account is read back.
            auto inserted = c_.run(kInsertAccount, w.newId, w.customId, std::string());
            // Reads by custom id instead of using the insert's returned key, since a lost race
            // returns no row. By then the other transaction has committed, so this new statement
            // sees its account.
            auto again = inserted ? c_.run(kAccountByCustomId, w.customId) : nullptr;
            if (!again || PQntuples(again.get()) != 1) {
                return c_.failure("creating an account");
            }
            result.account = accountAt(again.get(), 0);
        }
        if (result.account &&
            !c_.run(kInsertSession, w.ticketHash, result.account->key, w.expiresAt)) {
            return c_.failure("saving a session");
        }
        return result;
    }

    // An account key that matches nothing also counts as success, because an UPDATE of no rows is
    // not an error.
    Result<WriteResult> operator()(const DisplayNameWrite& w) {
        if (!c_.run(kSetDisplayName, w.name, w.account)) {
            return c_.failure("setting a display name");
        }
        return WriteResult{};
    }

    Result<WriteResult> operator()(const PlayerDataWrite& w) {
        for (const auto& [key, value] : w.data) {
            if (!c_.run(kSetPlayerData, w.account, key, value)) {
                return c_.failure("writing player data");
            }
        }
        // Measured after the upserts, so a replaced value counts once: an account with 900 bytes
        // that swaps a 100-byte value for one of 150 is checked at 950. Going over the quota
        // returns an error, and commit's savepoint rollback takes the new data out again.
        if (w.quota) {
            auto usage = c_.run(kPlayerDataUsage, w.account);
            if (!usage) {
                return c_.failure("measuring player data");
            }
            const DataUsage used{static_cast<std::size_t>(integer(usage.get(), 0, 0)),
                                 static_cast<std::size_t>(integer(usage.get(), 0, 1))};
            if (auto ok = checkQuota(used, *w.quota); !ok) {
                return ok.error();
            }
        }
        return WriteResult{};
    }

    Result<WriteResult> operator()(const StatisticsWrite& w) {
        WriteResult result;
        for (const auto& [name, value] : bestPerStatistic(w.updates)) {
            auto upserted = c_.run(kUpsertStatistic, name, w.account, value);
            // Read back because a losing upsert changes nothing: with 50 stored and 40 sent, the
            // row returned holds 50 and its old seq. Callers thus get what the database holds, not
            // what was sent.
            auto stored = upserted ? c_.run(kOneStatistic, name, w.account) : nullptr;
            if (!stored || PQntuples(stored.get()) != 1) {
                return c_.failure("saving statistics");
            }
            // Data that belongs to a best is written only when the upsert changed the row, in the
            // same savepoint, so the value and its data are stored or undone together.
            const auto kept = w.withBest.find(name);
            // The upsert changes a row only when the value beats the stored one.
            if (kept != w.withBest.end() && std::string_view(PQcmdTuples(upserted.get())) != "0" &&
                !c_.run(kSetPlayerData, w.account, kept->second.key, kept->second.value)) {
                return c_.failure("keeping a best's data");
            }
            result.rows.push_back({name, w.account,
                                   static_cast<std::int32_t>(integer(stored.get(), 0, 0)),
                                   integer(stored.get(), 0, 1)});
        }
        return result;
    }

    Result<WriteResult> operator()(const StatisticDeleteWrite& w) {
        auto deleted = c_.run(kDeleteStatistic, w.account, w.statistic);
        if (!deleted) {
            return c_.failure("deleting a statistic");
        }
        WriteResult result;
        // No row means there was nothing to delete, which is a success with empty rows. Otherwise
        // the deleted seq goes along, so that a ranking can tell this row from a newer one.
        if (PQntuples(deleted.get()) == 1) {
            result.rows.push_back({w.statistic, w.account,
                                   static_cast<std::int32_t>(integer(deleted.get(), 0, 0)),
                                   integer(deleted.get(), 0, 1)});
        }
        return result;
    }

    // A write without a value deletes the key, and deleting a key that is not there succeeds.
    Result<WriteResult> operator()(const TitleDataWrite& w) {
        const bool ok = w.value ? c_.run(kSetTitleData, w.key, *w.value) != nullptr
                                : c_.run(kDeleteTitleData, w.key) != nullptr;
        if (!ok) {
            return c_.failure("writing title data");
        }
        return WriteResult{};
    }

    Result<WriteResult> operator()(const SessionPurgeWrite& w) {
        if (!c_.run(kPurgeSessions, w.now)) {
            return c_.failure("purging sessions");
        }
        return WriteResult{};
    }

  private:
    Connection& c_;
};

PostgresStorage::PostgresStorage(std::string url, LogSink log)
    : url_(std::move(url)), log_(std::move(log)) {}

PostgresStorage::~PostgresStorage() = default;

// Opens a connection ready for run. It needs the tables to exist, because preparing a statement
// checks the names in it.
Result<std::unique_ptr<PostgresStorage::Connection>> PostgresStorage::connect() {
    PGconn* pg = PQconnectdb(url_.c_str());
    // Wrapped before the status check, so a failed connection is closed as well.
    auto connection = std::make_unique<Connection>(pg, log_);
    if (PQstatus(pg) != CONNECTION_OK) {
        return connection->failure("cannot connect to PostgreSQL");
    }
    if (!connection->exec("SET client_min_messages = warning") || !connection->prepare()) {
        return connection->failure("cannot prepare statements");
    }
    return connection;
}

Result<std::unique_ptr<PostgresStorage>> PostgresStorage::open(const std::string& url,
                                                               LogSink log) {
    std::unique_ptr<PostgresStorage> storage(new PostgresStorage(url, std::move(log)));
    // The schema first, on a connection that prepares nothing (the tables may not exist).
    PGconn* pg = PQconnectdb(url.c_str());
    // Uses the storage's log, since the parameter was moved into it. Declared after storage, so on
    // an error return the connection goes first, while that log still exists.
    Connection setup(pg, storage->log_);
    if (PQstatus(pg) != CONNECTION_OK) {
        return setup.failure("cannot connect to PostgreSQL");
    }
    const std::string lock = "SELECT pg_advisory_lock(" + std::to_string(kSchemaLock) + ")";
    const std::string unlock = "SELECT pg_advisory_unlock(" + std::to_string(kSchemaLock) + ")";
    // The order matters: the lock comes before the schema, because two servers creating the same
    // table at once can collide even with IF NOT EXISTS. The first setting silences the notices
    // about things that already exist.
    const bool ready = setup.exec("SET client_min_messages = warning") &&
                       setup.exec(lock.c_str()) && setup.exec(kSchema);
    // The advisory lock belongs to the database session and outlasts a failed statement, so it is
    // released on both outcomes.
    setup.exec(unlock.c_str());
    if (!ready) {
        return setup.failure("cannot set up the database");
    }
    auto writer = storage->connect();
    if (!writer) {
        return writer.error();
    }
    storage->writer_ = std::move(writer.value());
    return storage;
}

// Opens a connection only when the pool is empty, so the number of connections grows to the most
// reads that ran at the same time. The caller's Borrowed puts it back.
Result<PostgresStorage::Borrowed> PostgresStorage::reader() {
    if (auto idle = idleReaders_.take()) {
        return Borrowed(*this, std::move(idle));
    }
    auto connection = connect();
    if (!connection) {
        return connection.error();
    }
    return Borrowed(*this, std::move(connection.value()));
}

// Returns one result per write, in the order given. If the second of three writes breaks its
// quota, the first and third are still stored and only the second result is an error. A failure of
// the transaction itself undoes the batch and gives every write the same error.
std::vector<Result<WriteResult>> PostgresStorage::commit(const std::vector<Write>& writes) {
    std::lock_guard lock(writerMutex_);
    Connection& c = *writer_;
    // The callers build the error first, so it carries the message of the failed command and not
    // that of this ROLLBACK.
    const auto all = [&](const ApiError& error) {
        c.exec("ROLLBACK");
        return std::vector<Result<WriteResult>>(writes.size(), error);
    };
    if (!c.exec("BEGIN")) {
        return all(c.failure("beginning a transaction"));
    }
    std::vector<Result<WriteResult>> results;
    results.reserve(writes.size());
    Applier applier(c);
    for (const Write& write : writes) {
        // PostgreSQL refuses further statements in a transaction after one fails; the savepoint
        // limits that to the write at hand.
        if (!c.exec("SAVEPOINT one_write")) {
            return all(c.failure("opening a savepoint"));
        }
        Result<WriteResult> result = std::visit(applier, write);
        // RELEASE keeps the write's changes as part of the transaction, while ROLLBACK TO removes
        // them and makes the transaction usable again. The latter leaves the savepoint defined,
        // and the next one of the same name hides it.
        if (!(result ? c.exec("RELEASE SAVEPOINT one_write")
                     : c.exec("ROLLBACK TO SAVEPOINT one_write"))) {
            return all(c.failure("closing a savepoint"));
        }
        results.push_back(std::move(result));
    }
    // Until this succeeds, the collected results are provisional; on failure they are dropped and
    // every write reports the error.
    if (!c.exec("COMMIT")) {
        return all(c.failure("committing"));
    }
    return results;
}

// An unknown id gives an empty optional; an error means that the read itself failed.
Result<std::optional<Account>> PostgresStorage::accountById(const std::string& id) {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    auto r = c.value()->run(kAccountByPublicId, id);
    if (!r) {
        return c.value()->failure("reading an account");
    }
    if (PQntuples(r.get()) == 0) {
        return std::optional<Account>();
    }
    return std::optional<Account>(accountAt(r.get(), 0));
}

Result<std::vector<Account>> PostgresStorage::accountsByKey(const std::vector<AccountKey>& keys) {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    std::vector<Account> accounts;
    accounts.reserve(keys.size());
    for (AccountKey key : keys) {
        auto r = c.value()->run(kAccountByKey, key);
        if (!r) {
            return c.value()->failure("reading accounts");
        }
        // An unknown key gets a default Account instead of being skipped, so the result lines up
        // with keys index by index, repeated keys included.
        accounts.push_back(PQntuples(r.get()) == 1 ? accountAt(r.get(), 0) : Account{});
    }
    return accounts;
}

Result<std::optional<Session>> PostgresStorage::findSession(const std::string& ticketHash) {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    auto r = c.value()->run(kFindSession, ticketHash);
    if (!r) {
        return c.value()->failure("reading a session");
    }
    if (PQntuples(r.get()) == 0) {
        return std::optional<Session>();
    }
    // The expiry time is returned, not checked: a session that has run out is still found until a
    // purge removes it.
    return std::optional<Session>(Session{integer(r.get(), 0, 0), integer(r.get(), 0, 1)});
}

Result<StringMap> PostgresStorage::titleData() {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    auto r = c.value()->run(kTitleData);
    if (!r) {
        return c.value()->failure("reading title data");
    }
    StringMap data;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        data.emplace(text(r.get(), i, 0), text(r.get(), i, 1));
    }
    return data;
}

Result<StringMap> PostgresStorage::readPlayerData(
    AccountKey account, const std::optional<std::vector<std::string>>& keys) {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    StringMap data;
    // No list means all of the account's data, whereas an empty list runs no query and gives an
    // empty map.
    if (!keys) {
        auto r = c.value()->run(kAllPlayerData, account);
        if (!r) {
            return c.value()->failure("reading player data");
        }
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            data.emplace(text(r.get(), i, 0), text(r.get(), i, 1));
        }
        return data;
    }
    for (const std::string& key : *keys) {
        auto r = c.value()->run(kOnePlayerData, account, key);
        if (!r) {
            return c.value()->failure("reading player data");
        }
        // A key without a stored value is left out of the map, and a key asked for twice appears
        // once.
        if (PQntuples(r.get()) == 1) {
            data.emplace(key, text(r.get(), 0, 0));
        }
    }
    return data;
}

Result<std::vector<Account>> PostgresStorage::loadAccounts() {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    auto r = c.value()->run(kAllAccounts);
    if (!r) {
        return c.value()->failure("loading accounts");
    }
    std::vector<Account> accounts;
    accounts.reserve(static_cast<std::size_t>(PQntuples(r.get())));
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        accounts.push_back(accountAt(r.get(), i));
    }
    return accounts;
}

// Rows come in no particular order; each one's seq carries the order of submission.
Result<std::vector<StatisticRow>> PostgresStorage::loadStatistics() {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    auto r = c.value()->run(kLoadStatistics);
    if (!r) {
        return c.value()->failure("loading statistics");
    }
    std::vector<StatisticRow> rows;
    rows.reserve(static_cast<std::size_t>(PQntuples(r.get())));
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        rows.push_back({text(r.get(), i, 0), integer(r.get(), i, 1),
                        static_cast<std::int32_t>(integer(r.get(), i, 2)), integer(r.get(), i, 3)});
    }
    return rows;
}

Result<std::vector<std::pair<std::string, Session>>> PostgresStorage::loadSessions(
    std::int64_t now) {
    auto c = reader();
    if (!c) {
        return c.error();
    }
    auto r = c.value()->run(kLiveSessions, now);
    if (!r) {
        return c.value()->failure("loading sessions");
    }
    std::vector<std::pair<std::string, Session>> sessions;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        sessions.emplace_back(text(r.get(), i, 0),
                              Session{integer(r.get(), i, 1), integer(r.get(), i, 2)});
    }
    return sessions;
}

// Creates one new account per entry and puts its value on the board, all or nothing. Sequence
// numbers follow the order of entries, so among equal values the earlier entry counts as the
// earlier submission.
Result<Done> PostgresStorage::seedBoard(const std::string& statistic,
                                        const std::vector<SeedEntry>& entries) {
    std::lock_guard lock(writerMutex_);
    Connection& c = *writer_;
    if (!c.exec("BEGIN")) {
        return c.failure("seeding a board");
    }
    for (const SeedEntry& entry : entries) {
        auto inserted = c.run(kInsertAccount, entry.accountId, entry.customId, entry.displayName);
        // The key is read only once a row is known to be there. A custom id that already exists
        // returns no row, which ends the seeding, so a second run with the same entries changes
        // nothing and fails.
        const bool ok =
            inserted && PQntuples(inserted.get()) == 1 &&
            c.run(kSeedStatistic, statistic, integer(inserted.get(), 0, 0), entry.value);
        if (!ok) {
            // Taken before the ROLLBACK, which would replace libpq's message.
            const ApiError error = c.failure("seeding a board");
            c.exec("ROLLBACK");
            return error;
        }
    }
    if (!c.exec("COMMIT")) {
        const ApiError error = c.failure("seeding a board");
        c.exec("ROLLBACK");
        return error;
    }
    return Done{};
}

}  // namespace backend
