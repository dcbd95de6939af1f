#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "backend/server/Storage.h"

namespace backend::test {

/// One way of opening a fresh, empty storage; null (with a test failure that says why) when
/// it cannot be had, such as a PostgreSQL whose programs are missing.
struct StorageOpener {
    const char* name;
    std::function<std::unique_ptr<Storage>(const std::filesystem::path& dir)> open;
};

/// SQLite in a file, SQLite in memory, and PostgreSQL (a private server that the first test
/// to need it starts, shared by the tests of the process, one database each).
[[nodiscard]] std::vector<StorageOpener> storageOpeners();

}  // namespace backend::test
