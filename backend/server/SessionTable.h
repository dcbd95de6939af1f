#pragma once

#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/server/Storage.h"

namespace backend {

/// Sessions in memory by ticket hash, loaded at start-up and written through after each
/// login's commit, so that authenticating a call never waits for the storage. Thread-safe.
class SessionTable {
  public:
    void load(const std::vector<std::pair<std::string, Session>>& sessions);
    void put(const std::string& ticketHash, const Session& session);
    [[nodiscard]] std::optional<Session> find(const std::string& ticketHash) const;
    /// Drops sessions that expired before `now` (unix seconds); returns how many.
    std::size_t purge(std::int64_t now);

  private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, Session> sessions_;
};

}  // namespace backend
