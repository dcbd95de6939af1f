#include "backend/server/OpenStorage.h"

#include <string>

#include "backend/server/SqliteStorage.h"

namespace backend {

Result<std::unique_ptr<Storage>> openStorage(std::string_view url, LogSink log) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (url.substr(0, kSqlite.size()) != kSqlite || url.size() == kSqlite.size()) {
        return ApiError{400, errc::kInvalidRequest,
                        "unsupported database URL '" + std::string(url) +
                            "': use sqlite:PATH or sqlite::memory:"};
    }
    auto storage = SqliteStorage::open(std::string(url.substr(kSqlite.size())), std::move(log));
    if (!storage) {
        return storage.error();
    }
    return std::unique_ptr<Storage>(std::move(storage.value()));
}

}  // namespace backend
