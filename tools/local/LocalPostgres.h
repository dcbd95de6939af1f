#pragma once

#include <memory>
#include <string>

#include "tools/local/ChildProcess.h"

namespace local {

/// A private PostgreSQL server in a temporary folder, listening only on a unix socket there,
/// with trust authentication for its one user; stopped and removed when destroyed. PostgreSQL
/// refuses to run as root, so as root it runs as the unprivileged user "nobody".
class LocalPostgres {
  public:
    /// Null and `error` set when the server programs are missing or it does not come up.
    [[nodiscard]] static std::unique_ptr<LocalPostgres> start(std::string& error);
    ~LocalPostgres();

    /// Creates an empty database and returns its URL ("postgres://…", as --db takes it);
    /// "" and `error` set when that fails.
    [[nodiscard]] std::string newDatabase(std::string& error);

  private:
    LocalPostgres() : dir_("sprintline-postgres") {}
    [[nodiscard]] std::string url(const std::string& database) const;
    TemporaryDirectory dir_;
    std::string pgCtl_;
    std::string asUser_;
    int databases_ = 0;
};

}  // namespace local
