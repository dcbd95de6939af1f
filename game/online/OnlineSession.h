#pragma once

#include <chrono>
#include <string>

#include "game/flow/RaceSession.h"
#include "game/online/OnlineServices.h"
#include "game/online/TallyhubManager.h"
#include "game/online/TimeManager.h"

namespace game {

struct OnlineSettings {
    /// The service's client connection: "http://host:port" and the time limits of a call.
    TallyhubManager::Connection connection;
    /// The custom id this installation logs in with (see InstallationId).
    std::string loginId;
};

class LeaderboardManager;

/// The online parts installed into one session: the session, the date service and the online
/// services on the scene object "TallyhubManager", the leaderboard screen and the ghost search
/// on "LeaderboardManager".
struct OnlineParts {
    TallyhubManager& tallyhub;
    TimeManager& timeManager;
    OnlineServices& services;
    LeaderboardManager& leaderboards;
};

/// Makes the session online: the backend session with its client package (replies handed
/// out at the start of every frame), the date service as the session's clock (the clock the
/// session was built with answers until the first synchronisation), the online services for
/// the main controller and the result sheet, and the leaderboard screen. Before the session's
/// startGame, which then logs in.
OnlineParts installOnline(RaceSession& session, const OnlineSettings& settings);

}  // namespace game
