// sprintline-race-bench: how fast the simulation runs. Races an 8-racer field (the player
// scripted, seven bots) headless on one thread, 400 m unless an event is named, and reports
// racer-steps per second and how many times faster than real time the race ran.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "engine/log/Log.h"
#include "game/creator/Appearance.h"
#include "game/flow/HeadlessRace.h"

namespace {

bool eventNamed(std::string_view name, game::RaceEvent& event) {
    for (game::RaceEvent e : game::RaceVocabulary::GetAllRaceEventsArray()) {
        if (game::RaceVocabulary::RaceEventToString(e) == name) {
            event = e;
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::setEcho(false);
    game::installAppearance();
    game::RaceEvent event = game::RaceVocabulary::RACE_EVENT_400M;
    if (argc > 2 || (argc == 2 && !eventNamed(argv[1], event))) {
        std::fprintf(stderr, "usage: sprintline-race-bench [60m|100m|200m|400m|110mH|400mH]\n");
        return 2;
    }
    constexpr int kRuns = 5;
    double bestSeconds = 1e9;
    game::HeadlessRaceResult result;
    for (int run = 0; run < kRuns; ++run) {
        game::HeadlessRaceSettings settings;
        settings.raceEvent = event;
        settings.bots = 7;
        settings.seed = 1;
        settings.botDifficulty = 1.0f;
        settings.hurdleInput = game::hurdleScript(event, 1.6f, 0.4f);
        // The race is timed, not its ghosts: nobody reads them here.
        settings.encodeGhosts = false;
        const auto start = std::chrono::steady_clock::now();
        result = game::runHeadlessRace(settings);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        bestSeconds = std::min(bestSeconds, took.count());
    }
    // Every fixed step of the run counts, countdown included: the whole frame loop is timed.
    const double steps = result.frames * (1.0 / 60.0) / 0.01;
    const double racerSteps = steps * result.racerCount;
    std::printf("%s, %d racers, %d frames (%.0f fixed steps), best of %d runs: %.3f s\n",
                game::RaceVocabulary::RaceEventToString(event).c_str(), result.racerCount,
                result.frames, steps, kRuns, bestSeconds);
    std::printf("racer-steps per second: %.0f\n", racerSteps / bestSeconds);
    std::printf("simulated / wall-clock time: %.1f\n", result.frames / 60.0 / bestSeconds);
    return 0;
}
