#pragma once

#include <memory>
#include <string_view>

#include "backend/protocol/Result.h"
#include "backend/server/Clock.h"
#include "backend/server/Storage.h"

namespace backend {

/// Opens the storage a database URL names: "sqlite:PATH" for a file, "sqlite::memory:" for an
/// in-memory database, "postgres://…" or "postgresql://…" (a libpq URI) for PostgreSQL. Other
/// schemes are refused with a message that says so.
[[nodiscard]] Result<std::unique_ptr<Storage>> openStorage(std::string_view url, LogSink log);

/// Whether `url` names a database that other server processes may share.
[[nodiscard]] bool isSharedDatabase(std::string_view url);

}  // namespace backend
