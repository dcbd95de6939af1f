/*
 * Keeps typed values in one SQLite table through three statements, prepared once when the store
 * opens and reused by each later call. The typed setters funnel into write, and the getters and
 * kindOf go through find, which leaves the select statement standing on its row until a
 * StatementReset releases it. A null db_ marks a store that failed to open, and reads and writes
 * test for it before touching a statement. Transaction objects share a depth counter and a
 * rollback flag in the store, so nested ones act as a single SQLite transaction.
 */
#include "engine/store/PreferenceStore.h"

#include <filesystem>
#include <system_error>

#include <sqlite3.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

// In a STRICT table an ANY column keeps a value exactly as it was bound, without converting text
// that looks like a number. The kind column, not the type of the value, decides which getter may
// read a row.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value ANY) STRICT";

// sqlite3_errmsg describes the latest call on the connection, so this must run before any further
// call on it. The handle is null only when sqlite3_open could not allocate one.
void logError(sqlite3* db, std::string_view what) {
    log("ERROR: preference store: " + std::string(what) + ": " +
        (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

// Resets a statement whatever path leaves the scope.
struct StatementReset {
    sqlite3_stmt* statement;
    ~StatementReset() {
        // Ends the statement's run, which for a select also ends its read of the database; the
        // bindings go too, so no key or value carries over into the next use.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// The length is passed because a string_view need not end in a zero byte, and SQLITE_TRANSIENT
// makes SQLite copy the bytes, so the key may go away after the call.
void bindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

PreferenceStore::PreferenceStore(const std::string& path) {
    if (path != ":memory:") {
        std::error_code ignored;
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) {
            std::filesystem::create_directories(folder, ignored);
        }
    }
    // A failed open usually still yields a handle, which holds the error message and has to be
    // closed.
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        logError(db_, "cannot open " + path);
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Waits up to 2000 ms for a lock held by another connection before a call fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // WAL with synchronous=NORMAL keeps every committed write through a process crash; FULL
    // would add an fsync per write, which only matters for power loss.
    const bool ready =
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &select_,
                           nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = ?2, value = ?3",
                           -1, &upsert_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) ==
            SQLITE_OK;
    if (!ready) {
        logError(db_, "cannot prepare " + path);
        // The chain above stops at its first failure, so some statements may still be null, which
        // sqlite3_finalize ignores. Finalizing comes first because sqlite3_close refuses a
        // connection that still has statements.
        sqlite3_finalize(select_);
        sqlite3_finalize(upsert_);
        sqlite3_finalize(remove_);
        select_ = upsert_ = remove_ = nullptr;
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

PreferenceStore::~PreferenceStore() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    sqlite3_close(db_);
}

// The pointer must refer to an std::int32_t, float or std::string_view to match the kind; the
// three setters keep that pairing.
bool PreferenceStore::write(std::string_view key, Kind kind, const void* value) {
    if (db_ == nullptr) {
        return false;
    }
    StatementReset reset{upsert_};
    bindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
    switch (kind) {
        case Kind::Integer:
            sqlite3_bind_int(upsert_, 3, *static_cast<const std::int32_t*>(value));
            break;
        case Kind::Real:
            // A finite float widens to double exactly, so getFloat narrows it back to the same
            // value.
            sqlite3_bind_double(upsert_, 3, *static_cast<const float*>(value));
            break;
        case Kind::Text: {
            const auto* text = static_cast<const std::string_view*>(value);
            sqlite3_bind_text(upsert_, 3, text->data(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
            break;
        }
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
        logError(db_, "cannot write \"" + std::string(key) + "\"");
        return false;
    }
    return true;
}

bool PreferenceStore::setInt(std::string_view key, std::int32_t value) {
    return write(key, Kind::Integer, &value);
}

bool PreferenceStore::setFloat(std::string_view key, float value) {
    return write(key, Kind::Real, &value);
}

bool PreferenceStore::setString(std::string_view key, std::string_view value) {
    return write(key, Kind::Text, &value);
}

// On a hit the caller gets the shared select statement still on its row and must reset it before
// the next find. On a miss it is reset here. A failed step counts as a miss and is not logged.
sqlite3_stmt* PreferenceStore::find(std::string_view key) const {
    if (db_ == nullptr) {
        return nullptr;
    }
    bindKey(select_, key);
    if (sqlite3_step(select_) == SQLITE_ROW) {
        return select_;
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return nullptr;
}

std::optional<PreferenceStore::Kind> PreferenceStore::kindOf(std::string_view key) const {
    sqlite3_stmt* row = find(key);
    if (row == nullptr) {
        return std::nullopt;
    }
    StatementReset reset{row};
    return static_cast<Kind>(sqlite3_column_int(row, 0));
}

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t fallback) const {
    sqlite3_stmt* row = find(key);
    if (row == nullptr) {
        return fallback;
    }
    StatementReset reset{row};
    if (sqlite3_column_int(row, 0) != static_cast<int>(Kind::Integer)) {
        return fallback;
    }
    return sqlite3_column_int(row, 1);
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
    sqlite3_stmt* row = find(key);
    if (row == nullptr) {
        return fallback;
    }
    StatementReset reset{row};
    if (sqlite3_column_int(row, 0) != static_cast<int>(Kind::Real)) {
        return fallback;
    }
    return static_cast<float>(sqlite3_column_double(row, 1));
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    sqlite3_stmt* row = find(key);
    if (row == nullptr) {
        return std::string(fallback);
    }
    StatementReset reset{row};
    if (sqlite3_column_int(row, 0) != static_cast<int>(Kind::Text)) {
        return std::string(fallback);
    }
    // The pointer belongs to the statement, so the string is copied before the reset at scope
    // exit. Taking the byte count keeps embedded zero bytes; a null pointer stands for a stored
    // NULL and reads as empty text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    return text != nullptr
               ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 1)))
               : std::string();
}

// Deleting an absent key also returns true, since the statement completes without touching a row.
bool PreferenceStore::deleteKey(std::string_view key) {
    if (db_ == nullptr) {
        return false;
    }
    StatementReset reset{remove_};
    bindKey(remove_, key);
    if (sqlite3_step(remove_) != SQLITE_DONE) {
        logError(db_, "cannot delete \"" + std::string(key) + "\"");
        return false;
    }
    return true;
}

// Expects an open db_; the Transaction constructor checks that before its first call.
bool PreferenceStore::exec(const char* sql, std::string_view what) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        logError(db_, what);
        return false;
    }
    return true;
}

PreferenceStore::Transaction::Transaction(PreferenceStore& store) : store_(store) {
    if (store_.db_ == nullptr) {
        return;
    }
    outermost_ = store_.transactionDepth_ == 0;
    // BEGIN IMMEDIATE takes the write lock at once, so a busy database shows here and not at a
    // later write. An inner transaction runs no SQL and counts as begun.
    began_ = !outermost_ || store_.exec("BEGIN IMMEDIATE", "cannot begin a transaction");
    if (began_) {
        ++store_.transactionDepth_;
        // An outermost transaction starts with the flag cleared; an inner one keeps what an
        // earlier sibling left there.
        store_.rollbackOnly_ = store_.rollbackOnly_ && !outermost_;
    }
}

PreferenceStore::Transaction::~Transaction() {
    if (!began_ || done_) {
        return;
    }
    --store_.transactionDepth_;
    if (outermost_) {
        static_cast<void>(store_.exec("ROLLBACK", "cannot roll back a transaction"));
    } else {
        store_.rollbackOnly_ = true;
    }
}

// With an outer and an inner transaction the depth is 2. If the inner one is dropped without a
// commit, the depth falls to 1 and rollbackOnly_ is set; the outer commit then skips COMMIT, rolls
// back and returns false.
bool PreferenceStore::Transaction::commit() {
    if (!began_ || done_) {
        return false;
    }
    // Set before anything can fail, so the destructor neither lowers the depth nor rolls back a
    // second time.
    done_ = true;
    --store_.transactionDepth_;
    if (!outermost_) {
        return true;
    }
    if (!store_.rollbackOnly_ && store_.exec("COMMIT", "cannot commit a transaction")) {
        return true;
    }
    // A COMMIT that fails as busy leaves the transaction open, and the next BEGIN would be refused
    // without this rollback.
    static_cast<void>(store_.exec("ROLLBACK", "cannot roll back a transaction"));
    return false;
}

bool PreferenceStore::deleteAll() {
    if (db_ == nullptr) {
        return false;
    }
    if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
        logError(db_, "cannot delete all");
        return false;
    }
    return true;
}

}  // namespace engine
