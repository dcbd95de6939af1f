// sprintline-race-bench: how fast the simulation runs. Races an 8-racer 400 m field (the
// player scripted, seven bots) headless on one thread, and reports racer-steps per second
// and how many times faster than real time the race ran.

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/log/Log.h"
#include "game/creator/Appearance.h"
#include "game/flow/HeadlessRace.h"

int main() {
    engine::Log::setEcho(false);
    game::installAppearance();
    constexpr int kRuns = 5;
    double bestSeconds = 1e9;
    game::HeadlessRaceResult result;
    for (int run = 0; run < kRuns; ++run) {
        game::HeadlessRaceSettings settings;
        settings.raceEvent = game::RaceVocabulary::RACE_EVENT_400M;
        settings.bots = 7;
        settings.seed = 1;
        settings.botDifficulty = 1.0f;
        const auto start = std::chrono::steady_clock::now();
        result = game::runHeadlessRace(settings);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        bestSeconds = std::min(bestSeconds, took.count());
    }
    // Every fixed step of the run counts, countdown included: the whole frame loop is timed.
    const double steps = result.frames * (1.0 / 60.0) / 0.01;
    const double racerSteps = steps * result.racerCount;
    std::printf("400 m, %d racers, %d frames (%.0f fixed steps), best of %d runs: %.3f s\n",
                result.racerCount, result.frames, steps, kRuns, bestSeconds);
    std::printf("racer-steps per second: %.0f\n", racerSteps / bestSeconds);
    std::printf("simulated / wall-clock time: %.1f\n", result.frames / 60.0 / bestSeconds);
    return 0;
}
