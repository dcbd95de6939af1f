#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/RaceVocabulary.h"

namespace game {

/// A living world of simulated players: each one a racer of the racer generator (name, flag,
/// look and stats drawn from a seed of its own) with a strength drawn from a spread like a
/// real population's (many middling, few near the top), whose runs are real headless races:
/// its times are what it ran and its ghosts are those runs' recordings, so a ghost raced later
/// crosses when its time says.
struct SimulatedWorldSettings {
    int players = 300;
    /// Everything follows from it: the same seed and count give the same world, run for run.
    std::int32_t seed = 1;
    std::vector<RaceEvent> events = RaceVocabulary::GetAllRaceEventsArray();
    /// Races run side by side on this many threads; 0: one per core.
    int threads = 0;
    /// The date of the world's newest records, month/day/year; each player's records are
    /// dated up to 60 days before it.
    std::string today = "1/1/2024";
    /// Called from the simulating threads (serialised) as races finish: races done, races.
    std::function<void(int done, int total)> progress;
    /// When set and true, no further race starts (the players are then incomplete).
    const std::atomic<bool>* stop = nullptr;
};

/// One run of a simulated player.
struct SimulatedRun {
    /// Seconds, as the race timed it.
    float time = 0.0f;
    /// The run as a ghost text, its best of the event being this run.
    std::string ghostText;
    /// month/day/year.
    std::string date;
};

struct SimulatedPlayer {
    int index = 0;
    /// The service's custom id: "world-" + seed + "-" + index.
    std::string customId;
    /// The racer's name as a display name may hold it.
    std::string displayName;
    std::string racerName;
    std::int32_t flagNumber = 0;
    float difficulty = 0.0f;
    /// By event id; empty for an event not run, or not finished within the time a best is
    /// kept for.
    std::array<std::optional<SimulatedRun>, RaceVocabulary::TotalNumberOfRaceEvents> runs{};
    std::int32_t totalScore = 0;
};

/// Eight players share a race; the races of every event run in parallel.
inline constexpr int SIMULATED_PLAYERS_PER_RACE = 8;

/// Runs the world's races and returns its players in index order.
std::vector<SimulatedPlayer> simulatePlayers(const SimulatedWorldSettings& settings);

/// The display name a simulated player types: its racer's name in the letters, digits and
/// spaces a display name takes, other scripts spelled in Latin ("Đức Siêu" → "Duc Sieu"),
/// each word capitalised, at most 25 characters; "Runner " + `index` when nothing is left.
std::string simulatedDisplayName(std::string_view racerName, int index);

/// Today's date in UTC as month/day/year, as the service dates records.
std::string todayUtc();

}  // namespace game
