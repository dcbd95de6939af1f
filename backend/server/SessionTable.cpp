/*
 * Guards one hash map with a shared mutex: lookups share the lock and return copies, while
 * loading, adding and purging hold it alone.
 */
#include "backend/server/SessionTable.h"

#include <mutex>

namespace backend {

void SessionTable::load(const std::vector<std::pair<std::string, Session>>& sessions) {
    std::unique_lock lock(mutex_);
    sessions_.clear();
    for (const auto& [hash, session] : sessions) {
        sessions_.emplace(hash, session);
    }
}

void SessionTable::put(const std::string& ticketHash, const Session& session) {
    std::unique_lock lock(mutex_);
    // Replaces the session under a hash already present, whereas load keeps the first of two.
    sessions_[ticketHash] = session;
}

std::optional<Session> SessionTable::find(const std::string& ticketHash) const {
    std::shared_lock lock(mutex_);
    const auto it = sessions_.find(ticketHash);
    if (it == sessions_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::size_t SessionTable::purge(std::int64_t now) {
    std::unique_lock lock(mutex_);
    // A session whose expiresAt equals now stays.
    return std::erase_if(sessions_,
                         [now](const auto& item) { return item.second.expiresAt < now; });
}

}  // namespace backend
