/*
 * Picks the storage implementation from the URL's scheme and hands it back as a plain Storage,
 * passing on an open error unchanged. The PostgreSQL URL goes on whole, while SQLite gets only
 * what follows its prefix.
 */
#include "backend/server/OpenStorage.h"

#include <string>

#include "backend/server/PostgresStorage.h"
#include "backend/server/SqliteStorage.h"

namespace backend {

bool isSharedDatabase(std::string_view url) {
    return url.starts_with("postgres://") || url.starts_with("postgresql://");
}

Result<std::unique_ptr<Storage>> openStorage(std::string_view url, LogSink log) {
    if (isSharedDatabase(url)) {
        auto storage = PostgresStorage::open(std::string(url), std::move(log));
        if (!storage) {
            return storage.error();
        }
        return std::unique_ptr<Storage>(std::move(storage.value()));
    }
    constexpr std::string_view kSqlite = "sqlite:";
    // A bare "sqlite:" is refused, because SQLite takes an empty name as a temporary database.
    // "sqlite::memory:" passes on ":memory:".
    if (!url.starts_with(kSqlite) || url.size() == kSqlite.size()) {
        // The URL is not echoed: it may carry a password.
        return ApiError{400, errc::kInvalidRequest,
                        "unsupported database URL: use sqlite:PATH, sqlite::memory: or "
                        "postgres://…"};
    }
    auto storage = SqliteStorage::open(std::string(url.substr(kSqlite.size())), std::move(log));
    if (!storage) {
        return storage.error();
    }
    return std::unique_ptr<Storage>(std::move(storage.value()));
}

}  // namespace backend
