// sprintline-ghost-search-bench: how long a player waits for other players' ghosts. Seeds a
// local world of simulated players into an embedded service (in memory), logs a game in, and
// starts the 100 m with online opponents again and again, each time with new ghosts wanted:
// from the countdown screen's start (the event pressed) to the race set up at its marks, with
// frames paced at 60 per second as the app draws them. Prints each wait and their median.
//
//   sprintline-ghost-search-bench [--players N] [--runs R]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "backend/server/EmbeddedServer.h"
#include "engine/log/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RaceSession.h"
#include "game/flow/SetupManager.h"
#include "game/flow/SystemClock.h"
#include "game/online/OnlineSession.h"
#include "game/online/world/WorldSeeder.h"
#include "game/race/CountdownController.h"
#include "game/race/RaceManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::microseconds kFrame{16667};
constexpr auto kGiveUp = std::chrono::seconds(60);
constexpr auto kBetweenRaces = std::chrono::seconds(2);

/// Runs paced frames until `done`; false when it did not come.
template <class Done>
bool runUntil(game::RaceSession& session, Done done, int* frames = nullptr) {
    const auto giveUp = Clock::now() + kGiveUp;
    while (!done()) {
        if (Clock::now() > giveUp) {
            return false;
        }
        const auto start = Clock::now();
        session.runFrame(engine::Time::kHeadlessFrameTime);
        if (frames != nullptr) {
            ++*frames;
        }
        std::this_thread::sleep_until(start + kFrame);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int players = 300;
    int runs = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--players") {
            players = std::atoi(argv[i + 1]);
        } else if (flag == "--runs") {
            runs = std::atoi(argv[i + 1]);
        }
    }
    if (players < 8 || runs < 1 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: sprintline-ghost-search-bench [--players N] [--runs R]\n");
        return 2;
    }
    engine::Log::setEcho(false);
    backend::EmbeddedServerSettings serverSettings;
    serverSettings.databasePath = ":memory:";
    serverSettings.log = [](std::string_view) {};
    serverSettings.world = backend::WorldSettings{std::string(game::keys::thisAppVersion())};
    // The seeding logs in as every simulated player from this one address.
    serverSettings.addressLoginRateLimit = {1e9, 1e9};
    auto server = backend::EmbeddedServer::start(std::move(serverSettings));
    if (!server) {
        std::fprintf(stderr, "the service does not start: %s\n", server.error().report().c_str());
        return 1;
    }
    game::WorldSeedSettings seed;
    seed.url = server.value()->url();
    seed.world.players = players;
    seed.world.events = {game::RaceVocabulary::RACE_EVENT_100M};
    const game::WorldSeedResult seeded = game::seedWorld(seed);
    if (!seeded.ok()) {
        std::fprintf(stderr, "the world is not seeded: %s\n", seeded.error.c_str());
        return 1;
    }

    // A player past the first start and the first race, online.
    engine::PreferenceStore store(":memory:");
    static_cast<void>(game::writeKey(store, game::keys::displayName, "Bench"));
    static_cast<void>(game::writeKey(store, game::keys::hasInitialSetup, 1));
    static_cast<void>(game::writeKey(store, game::keys::finishedFirstRace, 1));
    game::SystemClock clock;
    game::RaceSessionSettings settings;
    settings.store = &store;
    settings.clock = &clock;
    settings.seed = 1;
    game::RaceSession session(settings);
    game::OnlineSettings online;
    online.connection.url = server.value()->url();
    online.loginId = "ghost-search-bench";
    static_cast<void>(game::installOnline(session, online));
    session.startGame();
    game::GlobalController& gc = session.gc();
    game::RaceManager& rm = session.raceManager();
    if (!runUntil(session,
                  [&] { return gc.services->onlineOpponentsAvailable() && gc.allowInput; })) {
        std::fprintf(stderr, "the game did not log in\n");
        return 1;
    }

    std::vector<double> waits;
    std::vector<int> frameCounts;
    for (int run = 0; run < runs; ++run) {
        static_cast<void>(game::writeKey(store, game::keys::newGhostsNeeded(1), 1));
        gc.setupManager->setSelectedRaceEvent(game::RaceVocabulary::RACE_EVENT_100M);
        rm.raceEvent = game::RaceVocabulary::RACE_EVENT_100M;
        const auto start = Clock::now();
        gc.OnRaceSelect(false);
        int frames = 0;
        if (!runUntil(
                session, [&] { return rm.raceStatus == game::RaceVocabulary::STATUS_MARKS; },
                &frames)) {
            std::fprintf(stderr, "run %d: the race was never set up\n", run + 1);
            return 1;
        }
        waits.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        frameCounts.push_back(frames);
        std::printf("run %2d: %.3f s, %d frames, %d ghosts in the field\n", run + 1, waits.back(),
                    frames, rm.ghostCount);
        // Back to the setup screen before the gun, once the countdown screen is uncovered.
        if (!runUntil(session, [&] { return gc.allowInput; })) {
            return 1;
        }
        session.countdown().cancelCountdown();
        rm.quitRace();
        if (!runUntil(session, [&] { return gc.allowInput && gc.currentScreen == "setup"; })) {
            std::fprintf(stderr, "run %d: the setup screen did not come back\n", run + 1);
            return 1;
        }
        // A player looks at the setup screen a while: the service's per-session call budget
        // (a burst, then 20 calls a second) refills as it would between two races.
        const auto idleUntil = Clock::now() + kBetweenRaces;
        static_cast<void>(runUntil(session, [&] { return Clock::now() >= idleUntil; }));
    }
    std::vector<double> sorted = waits;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> sortedFrames = frameCounts;
    std::sort(sortedFrames.begin(), sortedFrames.end());
    std::printf(
        "%d players, %d searches: countdown start to race set up, median %.3f s (min %.3f, max "
        "%.3f), median %d frames at 60 per second\n",
        players, runs, sorted[sorted.size() / 2], sorted.front(), sorted.back(),
        sortedFrames[sortedFrames.size() / 2]);
    return 0;
}
