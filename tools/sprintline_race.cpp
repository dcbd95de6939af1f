// sprintline-race: headless races, built and run exactly as played ones, as fast as the CPU
// allows. Prints the result sheet (or JSON with --json).

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/resources/AssetFolder.h"
#include "game/core/RaceVocabulary.h"
#include "game/creator/Appearance.h"
#include "game/flow/GhostFiles.h"
#include "game/flow/HeadlessRace.h"

namespace {

// With the player in the eighth lane, seven bots fill the track. parse() uses this both as the
// default and as the upper bound of --bots, so a race without a player still has at most seven
// bots.
constexpr int kMaxBots = 7;
constexpr int kLanes = 8;

// What parse() hands to main(). race is a template: main() copies it for each seed and fills in
// the seed and the ghost texts there. firstSeed equal to lastSeed means a single race, which
// changes both what is printed and where ghost files go.
struct Options {
    game::HeadlessRaceSettings race;
    int firstSeed = 1;
    int lastSeed = 1;
    bool json = false;
    bool help = false;
    // Tells a bot count that was asked for from the default one. When lanes run short the default
    // is lowered without a word, while a given count is refused.
    bool botsGiven = false;
    /// Where each finisher's ghost file goes; empty: nowhere.
    std::string saveGhostDir;
    // Paths as given, in order. parse() only counts them; readGhosts() opens them later, so an
    // unreadable file does not make the command line invalid.
    std::vector<std::string> ghostFiles;
};

template <class T>
bool parseNumber(std::string_view text, T& out) {
    // from_chars skips no leading spaces and stops at the first character that does not fit, so
    // the end pointer must be compared too: "7x" reads as 7 but is refused, and an empty text is
    // an error. out may already have changed when this returns false.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

// Goes to stdout for --help and to stderr after a bad option. The bounds and defaults in it are
// plain text, so a change to those in parse() has to be repeated here.
constexpr const char* kUsage =
    "Usage: sprintline-race [OPTION]...\n"
    "\n"
    "Runs Sprintline races with no window, exactly as played ones and as fast as the CPU\n"
    "allows, and prints the result sheet.\n"
    "\n"
    "Options:\n"
    "  --event EVENT           60m, 100m (the default), 200m, 400m, 110mH or 400mH\n"
    "  --bots N                how many bots race (0 to 7; 7, less the lanes ghosts take)\n"
    "  --difficulty D          the bots' difficulty, above 0 and at most 2; unset, it follows\n"
    "                          the player's record (with no player: the event's floor)\n"
    "  --seed S                the race's seed (1)\n"
    "  --seeds A-B             one race per seed from A to B; prints each race's fastest and\n"
    "                          slowest bot and the mean bot time\n"
    "  --player PLAYER         none, scripted (the default), both (both legs held the whole\n"
    "                          race) or alternate:P:R (the legs take turns: each press lasts\n"
    "                          P frames of 1/60 s, then R frames with neither leg held)\n"
    "  --hurdle-drag B:A       the player drags from B metres before each hurdle to A metres\n"
    "                          past it (hurdle events; 1.6:0.4 clears them)\n"
    "  --save-ghost DIR        writes each finisher's ghost text to a file in DIR\n"
    "  --ghost FILE            races a saved ghost (up to 7, repeatable); without --bots, the\n"
    "                          bots fill the lanes left\n"
    "  --json                  prints the results as JSON\n"
    "  -h, --help              prints this text and stops\n"
    "\n"
    "Environment:\n"
    "  SPRINTLINE_DATA_DIR\n"
    "                          a folder holding assets/, looked in when neither the\n"
    "                          program's folder nor the prefix it is installed under holds\n"
    "                          them\n";

// Both held-leg patterns keep the legs up until this many frames after the gun: at 60 frames a
// second, 10 frames are about 0.17 s.
constexpr int kPatternReactionFrames = 10;
// A drag longer than a hurdle spacing would hold the hurdle input the whole race.
constexpr float kMaxHurdleDragMetres = 9.0f;

// A player who alternates legs: press one for `press` frames, rest `rest` frames, then the other.
game::ScriptedLegs alternate(int framesSinceGun, int press, int rest) {
    // Also keeps t below from going negative. A negative remainder is less than press, so without
    // this return a leg would count as held on those early frames.
    if (framesSinceGun < kPatternReactionFrames) {
        return {};
    }
    // One press and its rest. With press 2 and rest 3 the stride is 5: frames 10 and 11 hold the
    // right leg, 12 to 14 none, 15 and 16 the left, 17 to 19 none, and frame 20 starts again with
    // the right. parsePlayer() asks for press of at least 1 and rest of at least 0, so the stride
    // is never zero.
    const int stride = press + rest;
    const int t = framesSinceGun - kPatternReactionFrames;
    const bool pressing = t % stride < press;
    const bool right = (t / stride) % 2 == 0;
    // With rest 0 one leg takes over from the other on the very next frame, with no frame where
    // both are up.
    return {pressing && right, pressing && !right};
}

// "none" and "scripted" only switch the player off or on and leave race.input as it stands. The
// other two forms put a function in race.input that maps the frames since the gun to the legs
// held.
bool parsePlayer(std::string_view value, game::HeadlessRaceSettings& race) {
    if (value == "none" || value == "scripted") {
        race.withPlayer = value != "none";
        return true;
    }
    if (value == "both") {
        race.input = [](int framesSinceGun) {
            const bool held = framesSinceGun >= kPatternReactionFrames;
            return game::ScriptedLegs{held, held};
        };
        return true;
    }
    constexpr std::string_view kAlternate = "alternate:";
    if (!value.starts_with(kAlternate)) {
        return false;
    }
    // For "alternate:6:4" this is "6:4". Only the first colon splits it, so in "6:4:2" the second
    // part is "4:2", which parseNumber() refuses.
    const std::string_view numbers = value.substr(kAlternate.size());
    const auto colon = numbers.find(':');
    int press = 0;
    int rest = 0;
    // The test for a missing colon has to come first, since the two substr() calls rely on its
    // position. The last bound limits a whole stride to 600 frames, which is 10 s.
    if (colon == std::string_view::npos || !parseNumber(numbers.substr(0, colon), press) ||
        !parseNumber(numbers.substr(colon + 1), rest) || press < 1 || rest < 0 ||
        press + rest > 600) {
        return false;
    }
    // Captured by value: the function runs during the race, long after the locals of this call are
    // gone.
    race.input = [press, rest](int framesSinceGun) {
        return alternate(framesSinceGun, press, rest);
    };
    return true;
}

struct HurdleDrag {
    float before = 0.0f;
    float after = 0.0f;
};

// "1.6:0.4" gives 1.6 m before and 0.4 m after, 2 m in all. "5:4.5" is refused, because the two
// together make 9.5 m and the limit is on their sum.
std::optional<HurdleDrag> parseHurdleDrag(std::string_view value) {
    const auto colon = value.find(':');
    HurdleDrag drag;
    if (colon == std::string_view::npos || !parseNumber(value.substr(0, colon), drag.before) ||
        !parseNumber(value.substr(colon + 1), drag.after) || drag.before < 0.0f ||
        drag.after < 0.0f || drag.before + drag.after > kMaxHurdleDragMetres) {
        return std::nullopt;
    }
    return drag;
}

// Compares whole names, case included, with those RaceEventToString() gives for the listed events.
// An event added to that list is accepted here with no change, but kUsage names the events by
// hand.
std::optional<game::RaceEvent> eventNamed(std::string_view name) {
    for (game::RaceEvent e : game::RaceVocabulary::GetAllRaceEventsArray()) {
        if (game::RaceVocabulary::RaceEventToString(e) == name) {
            return e;
        }
    }
    return std::nullopt;
}

// Reads the flags in order, a later one overriding an earlier one for the same setting, then
// settles what depends on several flags: the hurdle script and the lanes. Each refusal prints its
// own message before returning nothing, so main() only has to exit.
std::optional<Options> parse(int argc, char** argv) {
    Options o;
    std::optional<HurdleDrag> drag;
    o.race.bots = kMaxBots;
    o.race.opponentDifficulty = 1.0f;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // The last argument has no value after it. ok then starts out false, and each flag that
        // needs a value is refused there, whatever its branch does.
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? argv[i + 1] : "";
        bool ok = hasValue;
        if (flag == "--json") {
            o.json = true;
            // Skips the extra step at the end of the loop, which would jump over the argument
            // after --json as if it were its value.
            continue;
        }
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            return o;
        }
        if (flag == "--event") {
            const auto e = eventNamed(value);
            ok = ok && e.has_value();
            // The 0 only fills the field when the name is unknown; ok is false by then and parse()
            // returns before the event is used.
            o.race.raceEvent = e.value_or(0);
        } else if (flag == "--bots") {
            ok = ok && parseNumber(value, o.race.bots) && o.race.bots >= 0 &&
                 o.race.bots <= kMaxBots;
            o.botsGiven = true;
        } else if (flag == "--difficulty") {
            float d = 0.0f;
            ok = ok && parseNumber(value, d) && d > 0.0f && d <= 2.0f;
            o.race.botDifficulty = d;
        } else if (flag == "--seed") {
            ok = ok && parseNumber(value, o.firstSeed);
            // Makes this a single race, even after an earlier --seeds.
            o.lastSeed = o.firstSeed;
        } else if (flag == "--seeds") {
            // The search starts at the second character so that a leading minus sign stays with
            // the first number: "1-20" gives 1 and 20, "-3-5" gives -3 and 5.
            const auto dash = value.find('-', 1);
            ok = ok && dash != std::string_view::npos &&
                 parseNumber(value.substr(0, dash), o.firstSeed) &&
                 parseNumber(value.substr(dash + 1), o.lastSeed) && o.firstSeed <= o.lastSeed;
        } else if (flag == "--player") {
            ok = ok && parsePlayer(value, o.race);
        } else if (flag == "--hurdle-drag") {
            drag = parseHurdleDrag(value);
            ok = ok && drag.has_value();
        } else if (flag == "--save-ghost") {
            ok = ok && !value.empty();
            o.saveGhostDir = value;
        } else if (flag == "--ghost") {
            ok = ok && o.ghostFiles.size() < game::HeadlessRaceSettings::MAX_GHOSTS;
            o.ghostFiles.emplace_back(value);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "sprintline-race: bad option %s %s\n%s", argv[i],
                         hasValue ? argv[i + 1] : "", kUsage);
            return std::nullopt;
        }
        // Steps over the value just used; the loop's own increment then moves to the next flag.
        ++i;
    }
    if (drag) {
        // Built once the event is known, wherever --event stood.
        o.race.hurdleInput = game::hurdleScript(o.race.raceEvent, drag->before, drag->after);
    }
    const int ghosts = static_cast<int>(o.ghostFiles.size());
    // With three ghosts and the player, 8 - 3 - 1 leaves 4 lanes: the default of 7 bots drops to
    // 4, while an explicit --bots 5 is refused. This waits until the loop is over because --ghost,
    // --bots and --player may come in any order.
    const int lanesLeft = kLanes - ghosts - (o.race.withPlayer ? 1 : 0);
    if (!o.botsGiven) {
        o.race.bots = std::min(o.race.bots, std::max(lanesLeft, 0));
    } else if (o.race.bots > lanesLeft) {
        std::fprintf(stderr, "sprintline-race: more racers than the %d lanes\n%s", kLanes, kUsage);
        return std::nullopt;
    }
    return o;
}

// Ghost files come from anywhere: one that cannot be read is reported and left out.
std::vector<std::string> readGhosts(const std::vector<std::string>& files) {
    std::vector<std::string> texts;
    for (const std::string& file : files) {
        // The bot count was settled in parse() from the number of files named, so a file skipped
        // here does not bring in another bot.
        game::Decoded<std::string> text = game::readGhostFile(file);
        if (!text) {
            std::fprintf(stderr, "sprintline-race: skipping ghost %s: %s\n", file.c_str(),
                         text.reason().c_str());
            continue;
        }
        texts.push_back(std::move(*text));
    }
    return texts;
}

// Returns the text with its quotes around it. Quotes and backslashes are escaped; control
// characters, newlines among them, are left out.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        // Where char is signed, the bytes of a non-ASCII UTF-8 character are negative and would
        // pass for control characters; the cast keeps them in the text.
        if (static_cast<unsigned char>(c) < 0x20) {
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Prints one element of the array that main() opens and closes. last drops the trailing comma,
// which JSON does not allow before the closing bracket.
void printJson(int seed, const game::HeadlessRaceResult& r, bool last) {
    std::printf("  {\"seed\": %d, \"falseStarts\": %d, \"racers\": [", seed, r.falseStarts);
    for (std::size_t i = 0; i < r.racers.size(); ++i) {
        const auto& racer = r.racers[i];
        std::printf(
            "%s{\"name\": %s, \"kind\": %s, \"lane\": %d, \"time\": %.2f, \"crossing\": %.2f, "
            "\"energy\": %.1f}",
            i == 0 ? "" : ", ", jsonString(racer.name).c_str(), jsonString(racer.kind).c_str(),
            racer.lane, racer.time, racer.crossingTime, racer.energy);
    }
    std::printf("], \"hurdlesCleared\": %d, \"hurdleHits\": %d, \"sheet\": %s}%s\n",
                r.hurdlesCleared, r.hurdleHits, jsonString(r.plainSheet).c_str(), last ? "" : ",");
}

}  // namespace

// Exits 2 for a bad command line and 1 when the assets are not found or a ghost file cannot be
// written. A skipped ghost is only reported and does not change the exit status.
int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        return 2;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Comes after --help, so the usage text can be printed on a machine without the assets.
    if (const engine::AssetSearch assets = engine::locateAssets(); !assets.ok()) {
        std::fprintf(stderr, "sprintline-race: %s\n", assets.error().c_str());
        return 1;
    }
    game::installAppearance();
    engine::Log::setEcho(false);
    const std::vector<std::string> ghostTexts = readGhosts(options->ghostFiles);
    double botTimeSum = 0.0;
    int botsFinished = 0;
    if (options->json) {
        std::printf("[\n");
    }
    for (int seed = options->firstSeed; seed <= options->lastSeed; ++seed) {
        // A fresh copy for each seed: what is set below for one race does not reach the next
        // through options.
        game::HeadlessRaceSettings settings = options->race;
        settings.seed = seed;
        settings.ghostTexts = ghostTexts;
        settings.encodeGhosts = !options->saveGhostDir.empty();
        const game::HeadlessRaceResult result = game::runHeadlessRace(settings);
        // A second sieve after readGhosts(): these texts could be read from their files, but the
        // race would not take them. They are handed in again for each seed, so the message can
        // come once per race.
        for (const std::string& refused : result.refusedGhosts) {
            std::fprintf(stderr, "sprintline-race: skipping %s\n", refused.c_str());
        }
        if (!options->saveGhostDir.empty()) {
            // A single race writes straight into the folder. With --seeds 1-3 the races go to
            // seed1, seed2 and seed3 under it, so that one race cannot write over the ghosts of
            // another.
            const std::string dir = options->firstSeed == options->lastSeed
                                        ? options->saveGhostDir
                                        : options->saveGhostDir + "/seed" + std::to_string(seed);
            const auto written = game::writeGhostFiles(dir, result);
            if (!written) {
                std::fprintf(stderr, "sprintline-race: %s\n", written.reason().c_str());
                return 1;
            }
        }
        // Starting points beyond the expected times, so that the first bot counted sets both
        // values.
        float fastest = 1e9f;
        float slowest = 0.0f;
        for (const auto& racer : result.racers) {
            // Bots without a positive time are left out of the sum and of the count alike, so they
            // do not pull the mean down.
            if (racer.kind == "Bot" && racer.time > 0.0f) {
                botTimeSum += racer.time;
                ++botsFinished;
                fastest = std::min(fastest, racer.time);
                slowest = std::max(slowest, racer.time);
            }
        }
        if (options->json) {
            printJson(seed, result, seed == options->lastSeed);
        } else if (options->firstSeed == options->lastSeed) {
            std::printf("%s", result.plainSheet.c_str());
            if (game::RaceVocabulary::IsHurdleEvent(settings.raceEvent) && settings.withPlayer) {
                std::printf("player's hurdles: %d cleared, %d touches\n", result.hurdlesCleared,
                            result.hurdleHits);
            }
        } else {
            std::printf("seed %d: bots fastest %.2f s, slowest %.2f s\n", seed, fastest, slowest);
        }
    }
    if (options->json) {
        std::printf("]\n");
    } else if (botsFinished > 0) {
        // The mean runs over the single bot times of all the races, not over one mean per race:
        // two races with seven timed bots each divide by 14. The count is tested first, so a run
        // without bots prints no mean instead of dividing by zero.
        std::printf("mean bot time %.3f s over %d bots\n", botTimeSum / botsFinished, botsFinished);
    }
    return 0;
}
