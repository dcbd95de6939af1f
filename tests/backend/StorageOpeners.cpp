/*
 * Lists the ways to open an empty storage for tests: SQLite on disk, SQLite in memory and
 * PostgreSQL. Each entry is a function that is called once per test, and a PostgreSQL server is
 * started only when its entry is first called.
 */
#include "tests/backend/StorageOpeners.h"

#include <mutex>

#include <gtest/gtest.h>

#include "backend/server/PostgresStorage.h"
#include "backend/server/SqliteStorage.h"
#include "tools/local/LocalPostgres.h"

namespace backend::test {
namespace {

const auto quiet = [](std::string_view) {};

// All state is static and guarded by the mutex, so the server lives until the process ends. A
// start that failed with a message is not tried again: later calls report the stored message at
// once.
std::unique_ptr<Storage> postgres() {
    static std::mutex mutex;
    static std::unique_ptr<local::LocalPostgres> server;
    static std::string startError;
    std::lock_guard lock(mutex);
    if (!server && startError.empty()) {
        server = local::LocalPostgres::start(startError);
    }
    if (!server) {
        ADD_FAILURE() << "no PostgreSQL for the storage tests: " << startError;
        return nullptr;
    }
    std::string error;
    const std::string url = server->newDatabase(error);
    if (url.empty()) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    auto storage = PostgresStorage::open(url, quiet);
    if (!storage) {
        ADD_FAILURE() << storage.error().report();
        return nullptr;
    }
    return std::move(storage.value());
}

}  // namespace

std::vector<StorageOpener> storageOpeners() {
    return {
        {"SqliteFile",
         [](const std::filesystem::path& dir) -> std::unique_ptr<Storage> {
             auto s = SqliteStorage::open((dir / "s.db").string(), quiet);
             return s ? std::move(s.value()) : nullptr;
         }},
        {"SqliteMemory",
         [](const std::filesystem::path&) -> std::unique_ptr<Storage> {
             auto s = SqliteStorage::open(":memory:", quiet);
             return s ? std::move(s.value()) : nullptr;
         }},
        {"Postgres", [](const std::filesystem::path&) { return postgres(); }},
    };
}

}  // namespace backend::test
