#pragma once

#include <functional>
#include <string>

#include "game/online/world/SimulatedPlayers.h"

namespace game {

struct WorldSeedSettings {
    /// The service, "http://host:port". It must let one client log in as many players in a
    /// row: a service of one's own (the local world, or a database seeded before serving).
    std::string url;
    SimulatedWorldSettings world;
    /// Players uploaded side by side, one connection each.
    int connections = 4;
    /// Called from the seeding's threads (one at a time) with the phase ("racing" or
    /// "uploading"), what is done and the total.
    std::function<void(const char* phase, int done, int total)> progress;
};

struct WorldSeedResult {
    /// The world of this seed and size was there already: nothing was raced or sent.
    bool alreadySeeded = false;
    int playersUploaded = 0;
    double raceSeconds = 0.0;
    double uploadSeconds = 0.0;
    /// Empty when the world is complete.
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Fills the service's boards with a simulated world (see SimulatedPlayers) unless it holds
/// that world already. Each player logs in under its own custom id and sends what a player
/// of the game sends: its display name, its racer, ghost, name, flag and date per event, its
/// total score, and its times and total on the boards. The world counts as there once a
/// marker account is made after the last player; an interrupted seeding is done again in
/// full the next time (sending the same values again changes nothing), and so is one stopped
/// through the world's stop flag.
WorldSeedResult seedWorld(const WorldSeedSettings& settings);

}  // namespace game
