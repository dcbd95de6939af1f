/*
 * Builds a population of players from one seed and has them run headless races for their times and
 * ghosts. simulatePlayers gives the players their ids and strengths, cuts each event into groups,
 * and lets threads take the races from a shared counter. Only after the threads are joined are the
 * results copied into the players, and the total scores follow from the gathered times. The random
 * draws are keyed by seed, purpose and number, not by the order of execution, so the thread count
 * has no part in them.
 */
#include "game/online/world/SimulatedPlayers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

#include "engine/random/Random.h"
#include "engine/text/Transliteration.h"
#include "game/core/GhostText.h"
#include "game/core/NumberForms.h"
#include "game/core/RacerFields.h"
#include "game/flow/HeadlessRace.h"
#include "game/race/RaceManager.h"
#include "game/race/ScoreCalculator.h"

namespace game {
namespace {

/// The spread of strengths: from the bots' floor to world class, most players in the middle
/// and fewer towards the top (the mean of three uniform draws, bent towards the floor).
constexpr float kWeakest = 0.65f;
constexpr float kStrongestAbove = 0.35f;
constexpr float kSpreadBend = 1.3f;
constexpr int kRecordDaysBack = 60;
constexpr std::size_t kMaxDisplayName = 25;
constexpr const char* kFallbackName = "Runner";

/// splitmix64: mixes the world's seed with a player's or a race's numbers into a seed of
/// its own, the same on every machine.
std::int32_t mixSeed(std::int32_t seed, std::uint64_t a, std::uint64_t b) {
    // Passing through uint32_t keeps a negative seed from being sign-extended: -1 enters as
    // 4294967295. The 64-bit unsigned sums and products may wrap, which is well defined.
    std::uint64_t z = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) +
                      a * 0x9e3779b97f4a7c15ULL + b * 0xd1b54a32d192ed03ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(z ^ (z >> 31)));
}

/// A player's draws: its racer's seed, its strength and how old its records are.
constexpr std::uint64_t kRacerDraw = 1;
constexpr std::uint64_t kStrengthDraw = 2;
constexpr std::uint64_t kDateDraw = 3;
// Keyed by the race's place in the task list, not by a player. Changing one of these numbers gives
// an existing seed a different world.
constexpr std::uint64_t kRaceDraw = 4;

float strengthOf(std::int32_t seed, int index) {
    engine::Random draw(mixSeed(seed, kStrengthDraw, static_cast<std::uint64_t>(index)));
    const float mean = (draw.value() + draw.value() + draw.value()) / 3.0f;
    // A mean of 0.5 bends to about 0.41, so the strength is 0.65 + 0.35 * 0.41, about 0.79;
    // without the bend it would be 0.825.
    return kWeakest + kStrongestAbove * std::pow(mean, kSpreadBend);
}

std::string dateText(const std::chrono::year_month_day& date) {
    return std::to_string(static_cast<unsigned>(date.month())) + "/" +
           std::to_string(static_cast<unsigned>(date.day())) + "/" +
           std::to_string(static_cast<int>(date.year()));
}

/// `today` (month/day/year) moved `days` back; `today` itself when it does not read.
std::string daysBefore(const std::string& today, int days) {
    unsigned month = 0, day = 0;
    int year = 0;
    if (std::sscanf(today.c_str(), "%u/%u/%d", &month, &day, &year) != 3) {
        return today;
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    // Turns down dates that read well but are not in the calendar, such as 2/30/2024.
    if (!date.ok()) {
        return today;
    }
    // Counting in days lets the calendar handle month and year borders: one day before 1/1/2024 is
    // 12/31/2023.
    return dateText(std::chrono::sys_days{date} - std::chrono::days{days});
}

}  // namespace

std::string simulatedDisplayName(std::string_view racerName, int index) {
    std::string name;
    // A separator is only remembered here and written when the next legal character comes, so runs
    // of them and those at either end leave no stray spaces: "-ann--marie o'neil!" becomes "Ann
    // Marie O Neil".
    bool wordStart = true;
    for (char c : engine::asciiTransliteration(racerName)) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool legal = letter || (c >= '0' && c <= '9');
        if (!legal) {
            // Anything else separates words, once.
            wordStart = true;
            continue;
        }
        if (wordStart && !name.empty()) {
            name += ' ';
        }
        if (wordStart && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        name += c;
        wordStart = false;
    }
    if (name.size() > kMaxDisplayName) {
        name.resize(kMaxDisplayName);
        // The cut can fall right behind a word gap, which would leave a space at the end.
        while (!name.empty() && name.back() == ' ') {
            name.pop_back();
        }
    }
    return name.empty() ? std::string(kFallbackName) + " " + std::to_string(index) : name;
}

namespace {

/// One race of up to eight players in one event.
struct RaceTask {
    RaceEvent raceEvent = 0;
    // The group is a run of consecutive indices, from firstPlayer up to but not including
    // firstPlayer + playerCount.
    int firstPlayer = 0;
    int playerCount = 0;
    // Written by the one thread that took the task and read only after the threads are joined, so
    // it needs no lock.
    HeadlessRaceResult result;
};

HeadlessRaceResult runRace(const SimulatedWorldSettings& settings,
                           const std::vector<SimulatedPlayer>& players, const RaceTask& task,
                           std::size_t taskIndex) {
    HeadlessRaceSettings race;
    race.raceEvent = task.raceEvent;
    race.withPlayer = false;
    race.bots = 0;
    // The task list is complete before the threads start, so a race's seed does not depend on
    // which thread runs it or when.
    race.seed = mixSeed(settings.seed, kRaceDraw, taskIndex);
    // Taken from the seed instead of a real clock, to keep the race repeatable. The unsigned cast
    // keeps the remainder within 0 to 59 for negative seeds too: -1 gives 15.
    race.clockSecond = static_cast<int>(static_cast<std::uint32_t>(race.seed) % 60U);
    for (int i = task.firstPlayer; i < task.firstPlayer + task.playerCount; ++i) {
        const SimulatedPlayer& player = players[static_cast<std::size_t>(i)];
        // The racer's seed leaves out the event, so a player brings the same one to each of its
        // races. The customId is the key by which simulatePlayers finds the player's line in the
        // result.
        race.seededBots.push_back(
            {mixSeed(settings.seed, kRacerDraw, static_cast<std::uint64_t>(i)), player.difficulty,
             player.customId});
    }
    return runHeadlessRace(race);
}

void takeRun(SimulatedPlayer& player, RaceEvent raceEvent, const HeadlessRacerResult& line,
             const SimulatedWorldSettings& settings) {
    // A run that fails one of these tests leaves the player's slot for the event empty.
    if (line.time <= 0.0f || line.time >= RaceManager::GHOST_SAVE_CUTOFF_SECONDS ||
        line.ghostText.empty()) {
        return;
    }
    // Name and flag come from the first ghost that decodes. If decoding fails, the run is dropped
    // with it, and the player's next event tries again.
    if (player.racerName.empty()) {
        const Decoded<GhostTextParts> parts = splitGhostText(line.ghostText);
        if (!parts) {
            return;
        }
        const Decoded<RacerFields> fields = decodeRacerFields(parts->racerData);
        if (!fields) {
            return;
        }
        player.racerName = fields->racerName;
        player.flagNumber = fields->flagNumber;
        player.displayName = simulatedDisplayName(fields->racerName, player.index);
    }
    // Multiplying by 8 gives each pair of player and event its own number while event ids stay
    // below 8: player 2 in event 3 draws with 19.
    engine::Random draw(mixSeed(
        settings.seed, kDateDraw,
        static_cast<std::uint64_t>(player.index) * 8U + static_cast<std::uint64_t>(raceEvent)));
    player.runs[static_cast<std::size_t>(raceEvent)] = SimulatedRun{
        line.time, line.ghostText, daysBefore(settings.today, draw.range(0, kRecordDaysBack))};
}

}  // namespace

std::vector<SimulatedPlayer> simulatePlayers(const SimulatedWorldSettings& settings) {
    // A negative count gives an empty world; the grouping loop below then makes no races either.
    std::vector<SimulatedPlayer> players(static_cast<std::size_t>(std::max(settings.players, 0)));
    for (std::size_t i = 0; i < players.size(); ++i) {
        players[i].index = static_cast<int>(i);
        players[i].customId = "world-" + std::to_string(settings.seed) + "-" + std::to_string(i);
        players[i].difficulty = strengthOf(settings.seed, static_cast<int>(i));
    }
    std::vector<RaceTask> tasks;
    for (RaceEvent e : settings.events) {
        // Dropped before the id can serve as an index into a player's runs.
        if (!RaceVocabulary::IsRaceEvent(e)) {
            continue;
        }
        // With 20 players the groups start at 0, 8 and 16, and the last one holds 4.
        for (int first = 0; first < settings.players; first += SIMULATED_PLAYERS_PER_RACE) {
            tasks.push_back(
                {e, first, std::min(SIMULATED_PLAYERS_PER_RACE, settings.players - first), {}});
        }
    }

    // Each race builds its own session; the draws, flags and tables a race uses are its
    // thread's, so races on different threads share nothing but the read-only players.
    std::atomic<std::size_t> next{0};
    std::mutex progressMutex;
    int done = 0;
    const auto work = [&] {
        // The atomic increment hands each index to one thread. The stop flag is looked at between
        // races, so a race under way still finishes.
        for (std::size_t t = next++; t < tasks.size(); t = next++) {
            if (settings.stop != nullptr && settings.stop->load()) {
                return;
            }
            tasks[t].result = runRace(settings, players, tasks[t], t);
            if (settings.progress) {
                // Guards the done count and keeps the progress calls from overlapping.
                const std::lock_guard lock(progressMutex);
                settings.progress(++done, static_cast<int>(tasks.size()));
            }
        }
    };
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    // There are no more threads than races, and at least one even when the task list is empty.
    const auto threadCount = static_cast<std::size_t>(
        std::min<unsigned>(settings.threads > 0 ? static_cast<unsigned>(settings.threads) : cores,
                           static_cast<unsigned>(std::max<std::size_t>(tasks.size(), 1))));
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread does a share itself through work() below: a count of
    // 4 starts three threads.
    for (std::size_t i = 1; i < threadCount; ++i) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }

    // Back on one thread, the tasks are read in list order, whatever order the races finished in.
    for (const RaceTask& task : tasks) {
        for (const HeadlessRacerResult& line : task.result.racers) {
            for (int i = task.firstPlayer; i < task.firstPlayer + task.playerCount; ++i) {
                SimulatedPlayer& player = players[static_cast<std::size_t>(i)];
                if (line.id == player.customId) {
                    takeRun(player, task.raceEvent, line, settings);
                }
            }
        }
    }
    for (SimulatedPlayer& player : players) {
        std::array<float, RaceVocabulary::TotalNumberOfRaceEvents> times{};
        // An event without a run goes into the score with this mark, since the array has a place
        // for each event id.
        times.fill(ScoreCalculator::NO_TIME);
        for (std::size_t e = 0; e < times.size(); ++e) {
            if (player.runs[e]) {
                times[e] = player.runs[e]->time;
            }
        }
        player.totalScore = ScoreCalculator::calculateScore(times);
    }
    return players;
}

std::string todayUtc() {
    return dateText(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

}  // namespace game
