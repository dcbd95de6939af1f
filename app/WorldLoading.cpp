/*
 * Runs the world seeding on a background thread and lets another thread read its progress and
 * result. The constructor fills the settings completely before the thread starts, since the thread
 * reads them without a lock. The mutex guards the status line and the result, while two atomics
 * carry the stop request and the end of the work.
 */
#include "app/WorldLoading.h"

#include <algorithm>
#include <cstdio>

namespace app {

WorldLoading::WorldLoading(std::string url, int players) {
    settings_.url = std::move(url);
    settings_.world.players = players;
    settings_.world.today = game::todayUtc();
    // One core stays with the window.
    settings_.world.threads =
        static_cast<int>(std::max(1U, std::thread::hardware_concurrency()) - 1U);
    // On one core, or when the count is unknown (0), the sum above gives 0 and this lifts it to 1;
    // 8 cores give 7.
    settings_.world.threads = std::max(settings_.world.threads, 1);
    settings_.world.stop = &stop_;
    status_ = "Local world";
    settings_.progress = [this](const char* phase, int done, int total) {
        // Whole percent, rounded down: 37 of 150 gives 24. A total of 0 counts as 100 and avoids
        // dividing by zero.
        const int percent = total > 0 ? done * 100 / total : 100;
        const std::lock_guard lock(mutex_);
        status_ =
            std::string("Building the local world: ") + phase + " " + std::to_string(percent) + "%";
    };
    thread_ = std::thread([this] {
        game::WorldSeedResult result = game::seedWorld(settings_);
        {
            const std::lock_guard lock(mutex_);
            result_ = std::move(result);
        }
        // Set after the result is stored, so whoever sees done() true finds the finished result in
        // outcome().
        done_ = true;
    });
}

WorldLoading::~WorldLoading() {
    stop_ = true;
    thread_.join();
}

std::string WorldLoading::status() const {
    const std::lock_guard lock(mutex_);
    return status_;
}

std::string WorldLoading::outcome() const {
    const std::lock_guard lock(mutex_);
    if (!result_.ok()) {
        return "the local world is not complete (" + result_.error +
               "); the next start goes on with it";
    }
    if (result_.alreadySeeded) {
        return "the local world is ready";
    }
    char line[160];
    std::snprintf(line, sizeof line,
                  "the local world holds %d simulated players (%.1f s of races, %.1f s of "
                  "uploads)",
                  result_.playersUploaded, result_.raceSeconds, result_.uploadSeconds);
    return line;
}

}  // namespace app
