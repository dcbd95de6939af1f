#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "backend/protocol/Result.h"
#include "backend/server/Clock.h"
#include "backend/server/DailyRotation.h"
#include "backend/server/Service.h"
#include "backend/server/Storage.h"

namespace backend {

/// What a service does for its world beside answering calls: the title data a game expects,
/// seeded on a new database, and the daily challenge advanced at 00:00 UTC.
struct WorldSettings {
    /// "Most Recent Version" of a new database.
    std::string latestVersion;
    std::chrono::milliseconds rotationPoll{30000};
};

/// The operator token of a service that runs its world: the configured one, or else a random
/// one that only this process knows, so that the world's upkeep can use the operator calls
/// while callers from outside are still refused them.
[[nodiscard]] Result<std::string> worldOperatorToken(const std::optional<std::string>& configured);

/// Seeds the title data, advances the daily challenge if a day has passed since the last
/// advance, and keeps advancing it until the returned rotation is destroyed (which must come
/// before the service and the storage go). `operatorToken` is the service's.
[[nodiscard]] Result<std::unique_ptr<DailyRotation>> startWorld(Service& service, Storage& storage,
                                                                const std::string& operatorToken,
                                                                const WorldSettings& world,
                                                                Clock clock, LogSink log);

}  // namespace backend
