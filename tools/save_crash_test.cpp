// sprintline-save-crash: kills the game with SIGKILL at random moments of its end-of-race save,
// over and over, and checks after each kill that the store still loads: every listed racer,
// every record, the player's ghost and the racer slots. Outside the test suite: a run takes
// seconds per kill.
//
//   sprintline-save-crash --app build/release/app/sprintline [--runs 200] [--seed 1]
//
// The game runs offscreen (SDL_VIDEODRIVER=offscreen, dummy audio) with a small library
// preloaded (store_write_hook.cpp) that counts the writes reaching the store's files. A first
// start gives a store with a named player; a run left alone shows which of those writes the
// end-of-race save makes (a first 60 m is always a best, so its end saves the record and the
// ghost: the game logs when the save begins and ends). Each further run copies the named
// store, races the same scripted 60 m and is killed just before one of the save's writes,
// drawn at random. Prints each damaged store and the totals; exits 1 when any store was
// damaged.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/store/PreferenceStore.h"
#include "game/core/PlayerAttributes.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RaceSession.h"
#include "game/flow/RacerIds.h"
#include "game/flow/SystemClock.h"
#include "game/race/UserRecords.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "Usage: sprintline-save-crash --app PATH [--runs N] [--seed S] [--work DIR]\n"
    "Kills the game at random moments of its end-of-race save and checks the store after\n"
    "each kill.\n";
constexpr std::string_view kSaveBegins = "endRace(): saving the race's best";
constexpr std::string_view kSaveEnds = "the race's best is saved";
constexpr const char* kStoreFile = "preferences.sqlite";

struct Options {
    std::string app;
    int runs = 200;
    std::int32_t seed = 1;
    fs::path work = fs::temp_directory_path() / "sprintline-save-crash";
};

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--app") {
            o.app = value;
        } else if (flag == "--runs") {
            o.runs = std::atoi(value.c_str());
        } else if (flag == "--seed") {
            o.seed = std::atoi(value.c_str());
        } else if (flag == "--work") {
            o.work = value;
        } else {
            return std::nullopt;
        }
    }
    if (argc % 2 == 0 || o.app.empty() || o.runs < 1) {
        return std::nullopt;
    }
    return o;
}

/// The game running with its stderr on a pipe, read line by line.
class Game {
  public:
    Game(const std::string& app, const fs::path& data, const std::vector<std::string>& args,
         const std::vector<std::pair<std::string, std::string>>& environment = {}) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDERR_FILENO);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            for (const auto& [name, value] : environment) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            std::vector<std::string> all{app, "--offline", "--data-dir", data.string()};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            execv(app.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~Game() {
        if (out_ >= 0) {
            close(out_);
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    /// The last line holding `text` before a line holding `until`; empty when `until` never
    /// comes.
    std::string lastBefore(std::string_view text, std::string_view until) {
        std::string last;
        for (std::string line; (line = nextLine()), !line.empty() || open_;) {
            if (line.find(until) != std::string::npos) {
                return last;
            }
            if (line.find(text) != std::string::npos) {
                last = line;
            }
        }
        return {};
    }
    /// Waits for the end, reading what is left: true when SIGKILL ended it.
    bool killed() {
        for (char chunk[4096]; read(out_, chunk, sizeof chunk) > 0;) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    /// Waits for a normal end, reading what is left; its exit status.
    int wait() {
        for (char chunk[4096]; read(out_, chunk, sizeof chunk) > 0;) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    /// The next line, or empty once the game has closed its end (then open_ is false).
    std::string nextLine() {
        for (;;) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            char chunk[4096];
            const ssize_t got = read(out_, chunk, sizeof chunk);
            if (got <= 0) {
                open_ = false;
                return {};
            }
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool open_ = true;
    std::string buffer_;
};

/// The count in a "store write N" line; 0 for none.
long writeNumber(const std::string& line) {
    const auto at = line.rfind(' ');
    return at == std::string::npos ? 0 : std::atol(line.c_str() + at + 1);
}

/// What is wrong with the store at `file`: every listed racer, record, slot and the player's
/// ghosts must load. Empty when it is sound.
std::vector<std::string> problemsOf(const fs::path& file) {
    std::vector<std::string> problems;
    engine::PreferenceStore store(file.string());
    if (!store.isOpen()) {
        return {"the store does not open"};
    }
    game::SystemClock clock;
    game::RaceSessionSettings settings;
    settings.store = &store;
    settings.clock = &clock;
    settings.seed = 1;
    game::RaceSession session(settings);
    game::GlobalController& gc = session.gc();
    const auto loads = [&](const std::string& id, game::RaceEvent event) {
        engine::GameObject* racer =
            gc.loadRacer(id, event, game::RaceVocabulary::GHOST_BACK_END_TAG, false, false);
        if (racer != nullptr) {
            session.scene().destroy(*racer);
        }
        return racer != nullptr;
    };
    const std::vector<game::RaceEvent> events = game::RaceVocabulary::GetAllRaceEventsArray();
    for (const std::string& id :
         game::RacerIds::splitList(store.getString(game::keys::playableRacerIds.name))) {
        if (id.empty()) {
            continue;
        }
        if (!store.hasKey(game::keys::racerData(id).name)) {
            problems.push_back("the list names " + id + ", which the store does not hold");
            continue;
        }
        for (game::RaceEvent e : events) {
            if (store.hasKey(game::keys::racerPaths(id, e).name) && !loads(id, e)) {
                problems.push_back(id + " does not load for event " + std::to_string(e));
            }
        }
    }
    for (game::RaceEvent e : events) {
        const std::string key = game::UserRecords::RecordKey(e);
        const std::string text = store.getString(key);
        const auto colon = text.find(':');
        char* end = nullptr;
        const float time = colon == std::string::npos ? 0.0f : std::strtof(text.c_str(), &end);
        if (!store.hasKey(key) || colon == std::string::npos || end != text.c_str() + colon ||
            !(time > 0.0f)) {
            problems.push_back("the record " + key + " reads \"" + text + "\"");
        }
        const std::string ghost =
            game::RacerIds::playerGhostId(store.getString(game::keys::customRacerSlot(0).name), e);
        if (store.hasKey(game::keys::racerData(ghost).name) &&
            store.hasKey(game::keys::racerPaths(ghost, e).name) && !loads(ghost, e)) {
            problems.push_back("the player's ghost " + ghost + " does not load");
        }
    }
    for (int slot = 0; slot < game::keys::CUSTOM_SLOT_COUNT; ++slot) {
        const std::string id = store.getString(game::keys::customRacerSlot(slot).name);
        if (id.empty() || !loads(id, game::RaceVocabulary::RACE_EVENT_60M)) {
            problems.push_back("custom slot " + std::to_string(slot) + " does not load");
        }
    }
    return problems;
}

void copyStore(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        fs::copy(entry.path(), to / entry.path().filename());
    }
}

// A small window: the kill comes sooner, and the drawing is not what is tested.
const std::vector<std::string> kRace{"--event",  "60m",  "--player", "scripted",
                                     "--frames", "1300", "--size",   "320x180"};

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> parsed = parse(argc, argv);
    if (!parsed) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const Options& o = *parsed;
    engine::Log::setEcho(false);
    const fs::path named = o.work / "named";
    fs::remove_all(o.work);
    if (Game(o.app, named, {"--name", "Tester", "--frames", "100"}).wait() != 0 ||
        !fs::exists(named / kStoreFile)) {
        std::fprintf(stderr, "sprintline-save-crash: the first start failed\n");
        return 1;
    }

    const std::string hook =
        (fs::canonical("/proc/self/exe").parent_path() / "libsprintline-store-write-hook.so")
            .string();
    // The writes of the save, from a run left alone; that run's store must be sound too.
    const fs::path run = o.work / "run";
    copyStore(named, run);
    long firstWrite = 0;
    long lastWrite = 0;
    {
        Game game(o.app, run, kRace, {{"LD_PRELOAD", hook}, {"SPRINTLINE_LOG_WRITES", "1"}});
        firstWrite = writeNumber(game.lastBefore("store write", kSaveBegins)) + 1;
        lastWrite = writeNumber(game.lastBefore("store write", kSaveEnds));
        if (game.wait() != 0 || lastWrite < firstWrite) {
            std::fprintf(stderr, "sprintline-save-crash: the race never saved its best\n");
            return 1;
        }
    }
    if (const auto problems = problemsOf(run / kStoreFile); !problems.empty()) {
        std::fprintf(stderr, "sprintline-save-crash: an unkilled run damaged its store: %s\n",
                     problems.front().c_str());
        return 1;
    }
    std::printf("the save makes store writes %ld to %ld; each run is killed before one of them\n",
                firstWrite, lastWrite);

    engine::Random random(o.seed);
    int damaged = 0;
    int notKilled = 0;
    for (int i = 1; i <= o.runs; ++i) {
        copyStore(named, run);
        const long target = random.range(static_cast<std::int32_t>(firstWrite),
                                         static_cast<std::int32_t>(lastWrite) + 1);
        Game game(o.app, run, kRace,
                  {{"LD_PRELOAD", hook}, {"SPRINTLINE_KILL_AT_WRITE", std::to_string(target)}});
        if (!game.killed()) {
            ++notKilled;
        }
        const std::vector<std::string> problems = problemsOf(run / kStoreFile);
        if (!problems.empty()) {
            ++damaged;
            std::printf("run %d (killed before write %ld): damaged:", i, target);
            for (const std::string& p : problems) {
                std::printf(" %s;", p.c_str());
            }
            std::printf("\n");
        }
    }
    std::printf("%d runs, %d not killed, %d damaged stores\n", o.runs, notKilled, damaged);
    fs::remove_all(o.work);
    return damaged == 0 ? 0 : 1;
}
