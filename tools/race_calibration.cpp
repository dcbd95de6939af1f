// sprintline-race-calibration: how the simulation measures up. Races seeded headless fields and
// prints the bots' times against the difficulty formula's aim (the reference time over the
// difficulty), the difficulty-1 bots' splits beside a real race's, and how closely every
// finisher's ghost, raced in another lane, crosses where its run did.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/RaceVocabulary.h"
#include "game/core/WorldMeasures.h"
#include "game/flow/HeadlessRace.h"
#include "game/race/RaceManager.h"
#include "game/sim/PlayerAnimationV2.h"

namespace {

using game::RaceEvent;
using game::RaceVocabulary;

// Goes to stdout with exit code 0 when asked for, and to stderr with exit code 2 after a bad
// argument.
constexpr const char* kUsage =
    "Usage: sprintline-race-calibration [--seeds A-B] [difficulty|splits|ghosts]...\n"
    "\n"
    "Races seeded fields of bots headless and prints:\n"
    "  difficulty  each event's mean bot time from the difficulty floor to 1 against the\n"
    "              reference time over the difficulty (the aim of the bots' difficulty)\n"
    "  splits      the difficulty-1 bots' 100 m every 10 m and 400 m every 100 m, beside the\n"
    "              2009 Berlin 100 m and the 1999 Seville 400 m world records\n"
    "  ghosts      every finisher of a race (the scripted player, clearing the hurdles or\n"
    "              running into them, and seven bots) raced again as a ghost in another lane:\n"
    "              the largest gap between a ghost's crossing and its run's\n"
    "With no report named, all three. --seeds A-B: the seeds of each field (1-20).\n";

// Both ends are included. The defaults are repeated in the usage text, so change them together.
struct Seeds {
    int first = 1;
    int last = 20;
};

/// The reference time and the floor of the bots' difficulty formula, by event.
struct Aim {
    double reference;
    double floor;
};
// The default case serves the 400 m hurdles; an event added to the vocabulary would silently get
// those numbers too.
Aim aimOf(RaceEvent event) {
    switch (event) {
        case RaceVocabulary::RACE_EVENT_60M:
            return {6.35, 0.65};
        case RaceVocabulary::RACE_EVENT_100M:
            return {9.55, 0.65};
        case RaceVocabulary::RACE_EVENT_200M:
            return {19.0, 0.65};
        case RaceVocabulary::RACE_EVENT_400M:
            return {42.0, 0.825};
        case RaceVocabulary::RACE_EVENT_110MH:
            return {12.75, 0.65};
        default:
            return {44.25, 0.825};
    }
}

// The common field of the difficulty and split reports: seven bots and no player, so that each
// racer in the results counts towards the bots' mean.
game::HeadlessRaceSettings botField(RaceEvent event, int seed, float difficulty) {
    game::HeadlessRaceSettings settings;
    settings.raceEvent = event;
    settings.bots = 7;
    settings.withPlayer = false;
    settings.botDifficulty = difficulty;
    settings.seed = seed;
    // The difficulty and split reports read times only.
    settings.encodeGhosts = false;
    return settings;
}

// Prints one row for each event and difficulty, each averaged over the finishers of all the seeds'
// races.
void difficultyReport(const Seeds& seeds) {
    std::printf(
        "Mean bot time (7 bots a field, seeds %d-%d) against the reference time over the "
        "difficulty\n",
        seeds.first, seeds.last);
    std::printf("%-6s %6s %9s %9s %8s %12s\n", "event", "d", "bots (s)", "r/d (s)", "gap",
                "energy left");
    for (RaceEvent event : RaceVocabulary::GetAllRaceEventsArray()) {
        const Aim aim = aimOf(event);
        for (int step = 0; step <= 4; ++step) {
            // Five even steps from the floor to 1. For the 400 m, step 2 gives 0.825 + 0.175 * 2 /
            // 4 = 0.9125, and the aim is then 42 / 0.9125 = 46.03 s.
            const double d = aim.floor + (1.0 - aim.floor) * step / 4.0;
            double sum = 0.0;
            double energy = 0.0;
            int count = 0;
            for (int seed = seeds.first; seed <= seeds.last; ++seed) {
                const auto result =
                    game::runHeadlessRace(botField(event, seed, static_cast<float>(d)));
                for (const auto& racer : result.racers) {
                    // A racer with a negative time is left out of both means, time and energy.
                    if (racer.time >= 0.0f) {
                        sum += racer.time;
                        energy += racer.energy;
                        ++count;
                    }
                }
            }
            // The lower bound of 1 avoids dividing by zero when nobody finished; the mean is then
            // 0 and the gap prints as -100%.
            const double mean = sum / std::max(count, 1);
            const double aimed = aim.reference / d;
            // A positive gap means slower than the aim: a mean of 10.00 s against 9.55 s prints
            // +4.7%.
            std::printf("%-6s %6.3f %9.2f %9.2f %+7.1f%% %12.1f\n",
                        RaceVocabulary::RaceEventToString(event).c_str(), d, mean, aimed,
                        100.0 * (mean - aimed) / aimed, energy / std::max(count, 1));
        }
    }
}

/// Each racer's distance run (metres along its path) and race time, frame by frame.
struct Track {
    // The position at the previous frame, from which the next frame's step is measured.
    engine::Vec3 last{0.0f};
    bool started = false;
    float metres = 0.0f;
    std::vector<std::pair<float, float>> samples;  // (time, metres)
    /// The finish time once the racer has finished, or -1.
    float finish = -1.0f;
};

/// The time at which a racer's run reached `metres`, between frames.
float timeAt(const Track& track, float metres) {
    // Starts at 1 because each sample is paired with the one before it. Between (1.0 s, 8 m) and
    // (1.1 s, 9 m), 8.5 m gives 1.05 s. If no sample gets that far the result is -1.
    for (std::size_t i = 1; i < track.samples.size(); ++i) {
        const auto [t1, m1] = track.samples[i];
        if (m1 >= metres) {
            const auto [t0, m0] = track.samples[i - 1];
            return m1 > m0 ? t0 + (metres - m0) / (m1 - m0) * (t1 - t0) : t1;
        }
    }
    return -1.0f;
}

/// Splits every `every` metres of `length` for each difficulty-1 bot of the seeds, averaged.
std::vector<double> meanSplits(RaceEvent event, float length, float every, const Seeds& seeds) {
    // Rounds rather than truncates, so a quotient just below a whole number does not lose the last
    // mark.
    const int marks = static_cast<int>(std::lround(length / every));
    std::vector<double> sums(static_cast<std::size_t>(marks), 0.0);
    int runs = 0;
    for (int seed = seeds.first; seed <= seeds.last; ++seed) {
        // New for each seed, since the keys are the racer objects of a single race. The callback
        // below fills it by reference while the race runs.
        std::map<const engine::GameObject*, Track> tracks;
        game::HeadlessRaceSettings settings = botField(event, seed, 1.0f);
        settings.onFrame = [&](const game::RaceManager& rm) {
            for (const engine::GameObject* racer : rm.racers) {
                Track& track = tracks[racer];
                // Times in ticks since the gun, as the finish counts them.
                const engine::Vec3 p = racer->position();
                const float time =
                    static_cast<float>(rm.raceTick) / game::measures::kTicksPerSecond;
                // The first frame after the gun becomes the zero point of the distance; movement
                // up to then is not counted.
                if (rm.raceTick > 0 && !track.started) {
                    track.started = true;
                    track.samples.emplace_back(time, 0.0f);
                } else if (track.started) {
                    // Measures on the ground plane only (x and z), so rising over a hurdle adds
                    // nothing, while drifting sideways does.
                    track.metres +=
                        glm::length(engine::Vec2{p.x - track.last.x, p.z - track.last.z}) /
                        game::measures::kUnitsPerMetre;
                    track.samples.emplace_back(time, track.metres);
                }
                // Updated on every frame, also before the start, so the first measured step begins
                // at the zero point's position.
                track.last = p;
                const auto* anim = racer->getComponent<game::PlayerAnimationV2>();
                // Taken once, at the first frame that shows the racer finished. Sampling goes on
                // afterwards, which normally gives a sample beyond the finish to interpolate with.
                if (track.finish < 0.0f && anim != nullptr && anim->finished) {
                    track.finish = racer->getComponent<game::PlayerAttributes>()->finishTime;
                }
            }
        };
        game::runHeadlessRace(settings);
        // The race is over here, so the racer pointers serve only as keys and are not followed.
        for (const auto& [racer, track] : tracks) {
            if (track.finish < 0.0f) {
                continue;
            }
            // The finish counts the chest at the line: the distance run by then stands for the
            // full length, and every mark is measured the same way.
            const float finish = track.finish;
            // Between the samples around the finish (past the last one, along the last two).
            std::size_t at = 1;
            // Stops at the first sample at or after the finish, or at the last one, so that at - 1
            // and at are the pair to measure along.
            while (at + 1 < track.samples.size() && track.samples[at].first < finish) {
                ++at;
            }
            const auto [t0, m0] = track.samples[at - 1];
            const auto [t1, m1] = track.samples[at];
            // Distance run at the finish time. With samples (9.5 s, 98 m) and (9.6 s, 99 m) and a
            // finish at 9.55 s it is 98.5 m, so over 100 m the offset is 1.5 m and the 10 m mark
            // is looked up at 8.5 m of the run.
            const float runAtFinish = t1 > t0 ? m0 + (finish - t0) / (t1 - t0) * (m1 - m0) : m1;
            const float offset = length - runAtFinish;
            for (int k = 1; k <= marks; ++k) {
                // The last mark takes the finish time itself, so the final split equals the
                // official time exactly, without a second interpolation.
                sums[static_cast<std::size_t>(k - 1)] +=
                    k == marks ? finish : timeAt(track, static_cast<float>(k) * every - offset);
            }
            ++runs;
        }
    }
    for (double& s : sums) {
        // Without a single finisher the divisor is 1 and all splits stay 0.
        s /= std::max(runs, 1);
    }
    return sums;
}

void splitsReport(const Seeds& seeds) {
    // Published splits of the two world records.
    const double berlin100[] = {1.89, 2.88, 3.78, 4.64, 5.47, 6.29, 7.10, 7.92, 8.75, 9.58};
    // Both tables are indexed by the marks that meanSplits() returns, so they need one value per
    // mark: 100 / 10 = 10 for Berlin and 400 / 100 = 4 for Seville.
    const double seville400[] = {11.10, 21.22, 31.66, 43.18};
    const std::vector<double> bots100 =
        meanSplits(RaceVocabulary::RACE_EVENT_100M, 100.0f, 10.0f, seeds);
    std::printf("100 m, difficulty-1 bots (seeds %d-%d), every 10 m: split, 10 m segment, speed\n",
                seeds.first, seeds.last);
    std::printf("%6s %8s %8s %8s %8s %9s %9s\n", "mark", "Berlin", "bots", "gap", "seg real",
                "seg bots", "bots m/s");
    for (std::size_t k = 0; k < bots100.size(); ++k) {
        // Splits count from the gun, so a segment is the difference of two neighbours, with 0
        // before the first: Berlin's second segment is 2.88 - 1.89 = 0.99 s.
        const double segReal = berlin100[k] - (k == 0 ? 0.0 : berlin100[k - 1]);
        const double segBots = bots100[k] - (k == 0 ? 0.0 : bots100[k - 1]);
        std::printf("%5zum %8.2f %8.2f %+7.1f%% %8.2f %9.2f %9.2f\n", (k + 1) * 10, berlin100[k],
                    bots100[k], 100.0 * (bots100[k] - berlin100[k]) / berlin100[k], segReal,
                    segBots, 10.0 / segBots);
    }
    const std::vector<double> bots400 =
        meanSplits(RaceVocabulary::RACE_EVENT_400M, 400.0f, 100.0f, seeds);
    std::printf("\n400 m, difficulty-1 bots, every 100 m: split and segment\n");
    std::printf("%6s %9s %9s %9s %9s\n", "mark", "Seville", "seg real", "bots", "seg bots");
    for (std::size_t k = 0; k < bots400.size(); ++k) {
        std::printf("%5zum %9.2f %9.2f %9.2f %9.2f\n", (k + 1) * 100, seville400[k],
                    seville400[k] - (k == 0 ? 0.0 : seville400[k - 1]), bots400[k],
                    bots400[k] - (k == 0 ? 0.0 : bots400[k - 1]));
    }
}

// Totals for one row of the ghost table; raceGhosts() adds to them seed after seed.
struct Gap {
    float worst = 0.0f;
    int ghosts = 0;
    int inOtherLanes = 0;
    int sameTick = 0;
};

/// Races a field, then its finishers again as ghosts in lanes drawn anew.
void raceGhosts(RaceEvent event, int seed, bool clearHurdles, Gap& gap) {
    // Ghost encoding is not switched off here as in botField(), because the second race is built
    // from the ghostText of these results.
    game::HeadlessRaceSettings recorded;
    recorded.raceEvent = event;
    recorded.bots = 7;
    recorded.botDifficulty = 1.0f;
    recorded.seed = seed;
    // Without this script the player runs into the hurdles, which is the "touching" row of the
    // report.
    if (clearHurdles) {
        recorded.hurdleInput = game::hurdleScript(event, 1.6f, 0.4f);
    }
    const game::HeadlessRaceResult first = game::runHeadlessRace(recorded);
    game::HeadlessRaceSettings rerun;
    rerun.raceEvent = event;
    rerun.withPlayer = false;
    rerun.bots = 0;
    // Varies with the seed within 7 to 46: seed 1 gives 8, seed 39 gives 46 and seed 40 is back at
    // 7.
    rerun.clockSecond = 7 + seed % 40;
    for (const auto& racer : first.racers) {
        if (!racer.ghostText.empty()) {
            rerun.ghostTexts.push_back(racer.ghostText);
        }
    }
    const game::HeadlessRaceResult second = game::runHeadlessRace(rerun);
    // The ghosts come back in the order given, named as their runs.
    std::vector<const game::HeadlessRacerResult*> runs;
    // Applies the same filter as the loop that filled ghostTexts, so runs holds exactly the racers
    // sent into the second race. The pointers are good as long as first is.
    for (const auto& racer : first.racers) {
        if (!racer.ghostText.empty()) {
            runs.push_back(&racer);
        }
    }
    // A ghost can be claimed only once, so two runs with the same name and id are paired with
    // different ghosts, in order.
    std::vector<bool> matched(second.racers.size(), false);
    for (const auto* run : runs) {
        for (std::size_t i = 0; i < second.racers.size(); ++i) {
            const auto& ghost = second.racers[i];
            if (matched[i] || ghost.name != run->name || ghost.id != run->id) {
                continue;
            }
            matched[i] = true;
            ++gap.ghosts;
            gap.inOtherLanes += ghost.lane != run->lane ? 1 : 0;
            // A ghost that never crossed counts as a gap of 99 s, which makes it stand out in the
            // worst-gap column.
            const float g = ghost.crossingTime < 0.0f
                                ? 99.0f
                                : std::fabs(ghost.crossingTime - run->crossingTime);
            // Times are compared with a tolerance, not for equality: a gap of 0.004 s counts as
            // the same tick, one of 0.01 s does not.
            gap.sameTick += g < 0.005f ? 1 : 0;
            gap.worst = std::max(gap.worst, g);
            break;
        }
    }
}

void ghostReport(const Seeds& seeds) {
    std::printf(
        "Ghost round trip (seeds %d-%d): every finisher raced again as a ghost, lanes "
        "drawn anew\n",
        seeds.first, seeds.last);
    std::printf("%-22s %7s %11s %9s %10s\n", "event", "ghosts", "other lane", "same tick",
                "worst gap");
    for (RaceEvent event : RaceVocabulary::GetAllRaceEventsArray()) {
        const bool hurdles = RaceVocabulary::IsHurdleEvent(event);
        // Hurdle events get two rows, clearing and touching; flat events get one.
        for (const bool clear :
             hurdles ? std::vector<bool>{true, false} : std::vector<bool>{true}) {
            Gap gap;
            for (int seed = seeds.first; seed <= seeds.last; ++seed) {
                raceGhosts(event, seed, clear, gap);
            }
            const std::string name = RaceVocabulary::RaceEventToString(event) +
                                     (hurdles ? (clear ? " (clearing)" : " (touching)") : "");
            std::printf("%-22s %7d %11d %9d %9.2fs\n", name.c_str(), gap.ghosts, gap.inOtherLanes,
                        gap.sameTick, gap.worst);
        }
    }
}

// Splits at the first dash, so a negative first seed leaves an empty part and is refused.
bool parseSeeds(std::string_view text, Seeds& seeds) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        return false;
    }
    // The number must fill its whole part: "1-20" passes, while "1-2x" and "1-" fail.
    const auto parse = [](std::string_view part, int& out) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
        return error == std::errc{} && end == part.data() + part.size();
    };
    // The order check guarantees that the reports' seed loops run at least once.
    return parse(text.substr(0, dash), seeds.first) && parse(text.substr(dash + 1), seeds.last) &&
           seeds.first <= seeds.last;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::setEcho(false);
    Seeds seeds;
    std::vector<std::string_view> reports;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // A missing or malformed range fails this test and falls through to the usage error below.
        // On success the extra step skips the value, which would otherwise be read as a report
        // name.
        if (arg == "--seeds" && i + 1 < argc && parseSeeds(argv[i + 1], seeds)) {
            ++i;
        } else if (arg == "difficulty" || arg == "splits" || arg == "ghosts") {
            // Reports run in the order given, and one named twice runs twice. The views point into
            // argv, which lasts as long as main().
            reports.push_back(arg);
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (reports.empty()) {
        reports = {"difficulty", "splits", "ghosts"};
    }
    for (const std::string_view report : reports) {
        if (report == "difficulty") {
            difficultyReport(seeds);
        } else if (report == "splits") {
            splitsReport(seeds);
        } else {
            ghostReport(seeds);
        }
        std::printf("\n");
    }
    return 0;
}
