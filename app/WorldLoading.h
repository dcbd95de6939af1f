#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "game/online/world/WorldSeeder.h"

namespace app {

/// A new local world being filled with simulated players, on threads of its own, while the
/// game shows its loading picture: the frames go on and the window answers.
class WorldLoading {
  public:
    /// Starts seeding the service at `url` with `players` simulated players (the world of
    /// seed 1, which a world seeded before already holds).
    WorldLoading(std::string url, int players);
    /// Stops the seeding (a world left unfinished is seeded again at the next start).
    ~WorldLoading();
    WorldLoading(const WorldLoading&) = delete;
    WorldLoading& operator=(const WorldLoading&) = delete;

    bool done() const { return done_.load(); }
    /// The line the loading picture shows.
    std::string status() const;
    /// Once done: what the seeding did, for the terminal.
    std::string outcome() const;

  private:
    game::WorldSeedSettings settings_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    mutable std::mutex mutex_;
    std::string status_;
    game::WorldSeedResult result_;
    std::thread thread_;
};

}  // namespace app
