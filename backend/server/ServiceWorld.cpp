/*
 * Prepares the data around a running service and keeps it current: startWorld seeds the title
 * data, then starts a rotation that works through the service with the operator token.
 */
#include "backend/server/ServiceWorld.h"

#include "backend/server/Tickets.h"
#include "backend/server/TitleDataSeed.h"

namespace backend {

Result<std::string> worldOperatorToken(const std::optional<std::string>& configured) {
    if (configured) {
        return *configured;
    }
    return newTicket();
}

Result<std::unique_ptr<DailyRotation>> startWorld(Service& service, Storage& storage,
                                                  const std::string& operatorToken,
                                                  const WorldSettings& world, Clock clock,
                                                  LogSink log) {
    // Seeding comes first and its error ends the start, so no rotation is started then. The clock
    // is called here, before it is moved into the settings.
    if (auto seeded = seedTitleData(storage, {world.latestVersion, clock()}); !seeded) {
        return seeded.error();
    }
    DailyRotationSettings settings;
    settings.clock = std::move(clock);
    settings.log = std::move(log);
    settings.pollInterval = world.rotationPoll;
    auto rotation =
        std::make_unique<DailyRotation>(service, storage, operatorToken, std::move(settings));
    rotation->start();
    return rotation;
}

}  // namespace backend
