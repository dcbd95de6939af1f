// The app online as a new user starts it: against its local world with no setup, against a
// shared service, killed in the middle of a send, and offline without a socket.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/server/EmbeddedServer.h"
#include "engine/store/PreferenceStore.h"
#include "tests/online/ServiceDoubles.h"

// POSIX leaves the declaration of this array to the program. AppProcess reads it to hand the
// test's own environment on to the app.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using online_test::Board;
using online_test::ServiceProxy;
using online_test::ServiceReader;
using namespace std::chrono_literals;

/// Upper bound on any wait, so that a broken app fails its test instead of hanging it.
constexpr auto kGiveUp = 120s;
/// Enough frames for the scripted player's 100 m (the countdown, about 13 s of race, the
/// send) with room to spare.
constexpr const char* kRaceFrames = "1500";

/// The app as its own process with offscreen video and dummy audio; what it prints is kept
/// line by line as it comes.
class AppProcess {
  public:
    // Standard output and standard error share one pipe, so output() holds both in the order they
    // came. `wrapper` is a shell command put in front of the app; when empty, the app is started
    // directly. Without a pipe, pid_ stays -1 and no reader starts, which leaves the destructor
    // nothing to do.
    explicit AppProcess(std::vector<std::string> arguments, const std::string& wrapper = "") {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        std::vector<std::string> args;
        if (!wrapper.empty()) {
            // After `sh -c script`, the next argument becomes $0 and the rest $@. The app's path
            // and arguments thus pass through the shell as whole words without being quoted here;
            // only the wrapper's own text is split.
            args = {"/bin/sh", "-c", wrapper + " \"$0\" \"$@\""};
        }
        args.emplace_back(SPRINTLINE_APP);
        args.insert(args.end(), arguments.begin(), arguments.end());
        // The pointers lead into the strings of `args`, which must not change from here until the
        // spawn.
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        // The test's settings replace inherited ones: SDL_ and ASAN_OPTIONS entries of the
        // caller's shell are left out below, so none can pick another driver or appear twice.
        std::vector<std::string> env{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                     "ASAN_OPTIONS=detect_leaks=0"};
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string_view v(*e);
            if (!v.starts_with("SDL_") && !v.starts_with("ASAN_OPTIONS=")) {
                env.emplace_back(v);
            }
        }
        // Filled only once `env` is complete, because a growing vector moves its strings and would
        // leave these pointers dangling.
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
        }
        posix_spawn_file_actions_destroy(&actions);
        // The reader meets the end of the file only when every write end is closed. With this one
        // left open, the join in wait() would never return.
        close(pipeEnds[1]);
        // Reading goes on beside the test, since an app that fills the pipe would block until
        // someone empties it. The descriptor is copied because `pipeEnds` ends with the
        // constructor.
        reader_ = std::thread([this, fd = pipeEnds[0]] {
            FILE* in = fdopen(fd, "r");
            // A line of more than 4095 characters comes in pieces, which are appended in order, so
            // the text stays whole.
            char line[4096];
            while (std::fgets(line, sizeof line, in) != nullptr) {
                std::lock_guard lock(mutex_);
                output_ += line;
                arrived_.notify_all();
            }
            std::fclose(in);
        });
    }
    // A failed ASSERT leaves its test at once, perhaps with the app still running, so the app is
    // killed and reaped here. After wait(), pid_ is -1 and nothing is signalled.
    ~AppProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            wait();
        }
        if (reader_.joinable()) {
            reader_.join();
        }
    }

    /// Whether a line holding `text` came before the app ended or the give-up time.
    bool waitForLine(const std::string& text) {
        // The search covers everything printed so far, so a line that came before the call counts
        // at once. False is returned only after kGiveUp.
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, kGiveUp,
                                 [&] { return output_.find(text) != std::string::npos; });
    }
    // SIGKILL cannot be caught, so the app gets no chance to store or send anything more. Call it
    // only before wait(): that sets pid_ to -1, which kill() takes as every process it may signal.
    void kill9() { kill(pid_, SIGKILL); }
    /// The exit status; -1 when killed.
    int wait() {
        // The process is reaped first and the reader joined after it, so that output() is complete
        // once this returns.
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        if (reader_.joinable()) {
            reader_.join();
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() {
        std::lock_guard lock(mutex_);
        return output_;
    }

  private:
    pid_t pid_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string output_;
};

class AppOnline : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name and the process id keep tests that run at the same time out of each
        // other's directories.
        dir = fs::temp_directory_path() /
              ("sprintline-app-online-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// A new user's race: the name window answered, the 100 m run by the scripted player, in
    /// a local world of no simulated players unless `more` asks for some.
    std::vector<std::string> race(std::vector<std::string> more = {}) const {
        std::vector<std::string> args{"--data-dir", data().string(), "--name", "Ada", "--event",
                                      "100m", "--player", "scripted", "--size", "320x180",
                                      "--frames", kRaceFrames,
                                      // The online parts are under test, not the picture.
                                      "--quality", "low"};
        // The default is added only where `more` has no number of its own, so the option is given
        // once.
        if (std::find(more.begin(), more.end(), "--world-players") == more.end()) {
            args.insert(args.end(), {"--world-players", "0"});
        }
        // These come last, so a --frames among them follows the one above. The test with simulated
        // players needs the later one to count: it presses a button at frame 1600, past the 1500
        // here.
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    fs::path data() const { return dir / "data"; }
    /// A service over `database`, started here.
    static std::unique_ptr<backend::EmbeddedServer> serve(const fs::path& database) {
        // The caller owns the service and must keep it while a reader or proxy uses its url. A
        // failed start gives null, which callers check with ASSERT; here it is EXPECT, because
        // ASSERT cannot be used in a function that returns a value.
        backend::EmbeddedServerSettings settings;
        settings.databasePath = database.string();
        settings.log = [](std::string_view) {};
        auto started = backend::EmbeddedServer::start(std::move(settings));
        EXPECT_TRUE(started.ok());
        return started.ok() ? std::move(started.value()) : nullptr;
    }
    /// The app's own best of the 100 m, as it stored it.
    float storedBest() const {
        engine::PreferenceStore store((data() / "preferences.sqlite").string());
        // The time stands before the first colon. A record that does not start with a number makes
        // std::stof throw, which fails the test.
        const std::string record = store.getString("wr_local_100m");
        return std::stof(record.substr(0, record.find(':')));
    }

    fs::path dir;
};

TEST_F(AppOnline, ANewUserPlaysOnlineAgainstTheLocalWorldWithNoSetup) {
    AppProcess app(race());
    ASSERT_EQ(app.wait(), 0) << app.output();
    const std::string output = app.output();
    // The port is left out of the text looked for, as it may differ from run to run.
    EXPECT_NE(output.find("sprintline: local world on http://127.0.0.1:"), std::string::npos)
        << output;
    EXPECT_NE(output.find("login/account create success"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(data() / "local-world.sqlite"));
    std::ifstream idFile(data() / "installation-id");
    std::string id;
    std::getline(idFile, id);
    EXPECT_EQ(id.size(), 32u);

    // The local world keeps the best after the game has gone.
    auto world = serve(data() / "local-world.sqlite");
    ASSERT_NE(world, nullptr);
    const ServiceReader service(world->url());
    const Board board = service.board("100m");
    ASSERT_EQ(board.size(), 1u);
    // Scores are negative ten-thousandths, so a faster time is the greater score: 12.5 gives
    // -125000. The comparison is exact, so the product must be a float and cut off, not rounded.
    EXPECT_EQ(board[0].second, static_cast<std::int32_t>(storedBest() * -10000.0f));
    EXPECT_EQ(service.playerData(board[0].first).at("RacerName_100m"), "Ada");
}

TEST_F(AppOnline, ANewLocalWorldHoldsSimulatedPlayersAndTheNewUserRanksAmongThem) {
    AppProcess app(race({"--world-players", "24", "--frames", "1700", "--press",
                         "1450:FinishLeaderboardButton", "--press", "1600:LeaderboardMyRank"}));
    ASSERT_EQ(app.wait(), 0) << app.output();
    EXPECT_NE(app.output().find("sprintline: the local world holds 24 simulated players"),
              std::string::npos)
        << app.output();

    auto world = serve(data() / "local-world.sqlite");
    ASSERT_NE(world, nullptr);
    const ServiceReader service(world->url());
    // A lower bound is enough here, since the new user ran the 100 m alone; that board is counted
    // exactly below.
    for (const char* board : {"60m", "100m", "200m", "110mH", "Total Score"}) {
        EXPECT_GE(service.board(board).size(), 24u) << board;
    }
    const Board board = service.board("100m");
    ASSERT_EQ(board.size(), 25u) << "the simulated players and the new user";
    // The test does not know the new user's account, so it finds the entry by its score.
    const auto own = std::find_if(board.begin(), board.end(), [&](const auto& entry) {
        return entry.second == static_cast<std::int32_t>(storedBest() * -10000.0f);
    });
    ASSERT_NE(own, board.end());
    EXPECT_EQ(service.playerData(own->first).at("RacerName_100m"), "Ada");
    // Takes the first entry, or the last when the first is the new user's; with 25 entries these
    // are two different players.
    const auto other = service.playerData(board.front().first == own->first ? board.back().first
                                                                            : board.front().first);
    EXPECT_EQ(other.count("RacerData_100m"), 1u) << "a simulated player's ghost";

    // The next start finds its world there.
    AppProcess again({"--data-dir", data().string(), "--world-players", "24", "--size", "320x180",
                      "--frames", "60"});
    ASSERT_EQ(again.wait(), 0) << again.output();
    EXPECT_NE(again.output().find("sprintline: the local world is ready"), std::string::npos)
        << again.output();
}

TEST_F(AppOnline, AKillBetweenTheStatisticsReplyAndThePlayerDataWriteLosesNoUnsentScore) {
    auto service = serve(dir / "shared.sqlite");
    ASSERT_NE(service, nullptr);
    ServiceProxy proxy(service->url());
    // Set before the app starts, so that no write can slip through.
    proxy.hold("/v1/player-data/write");
    {
        AppProcess app(race({"--server", proxy.url()}));
        // This line marks the moment under test: the statistics are in, and the write that follows
        // them is stuck in the proxy.
        ASSERT_TRUE(app.waitForLine("sendLeaderboard(): the statistics of 100m were accepted"))
            << app.output();
        app.kill9();
        EXPECT_EQ(app.wait(), -1);
    }
    proxy.dropHeld();
    const ServiceReader reader(service->url());
    const Board board = reader.board("100m");
    ASSERT_EQ(board.size(), 1u) << "the statistics arrived";
    const std::string account = board[0].first;
    EXPECT_EQ(reader.playerData(account).count("RacerData_100m"), 1u)
        << "the run arrives with its time";
    EXPECT_EQ(reader.playerData(account).count("RacerName_100m"), 0u) << "the name did not";
    {
        // The store is closed at the end of this block, before the next start opens the same
        // database.
        engine::PreferenceStore store((data() / "preferences.sqlite").string());
        const std::string kept = store.getString("UnsentScore 1");
        ASSERT_NE(kept.find("#Ada#"), std::string::npos) << "the package is kept: " << kept;
    }

    // The next start sends it again after its login, and lets it go once it has arrived.
    AppProcess again({"--data-dir", data().string(), "--server", service->url(), "--size",
                      "320x180", "--frames", "600"});
    // This start chose no event and went straight to the service, so the name checked below can
    // come only from the kept package.
    ASSERT_EQ(again.wait(), 0) << again.output();
    const auto data = reader.playerData(account);
    EXPECT_EQ(data.count("RacerData_100m"), 1u);
    EXPECT_EQ(data.at("RacerName_100m"), "Ada");
    engine::PreferenceStore store((this->data() / "preferences.sqlite").string());
    EXPECT_FALSE(store.hasKey("UnsentScore 1"));
}

TEST_F(AppOnline, OfflineTheAppOpensNoNetworkSocket) {
    const std::string strace = "strace -f -qq -e trace=socket -o " + (dir / "trace").string();
    // A trial on `true` shows whether tracing works at all, so that its absence skips the test and
    // does not fail it.
    if (std::system((strace + " true 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "strace cannot trace here (not installed, or ptrace not permitted)";
    }
    const auto networkSockets = [&] {
        std::ifstream in(dir / "trace");
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            // AF_INET6 contains this text too, so both families count, while local AF_UNIX sockets
            // do not.
            count += line.find("AF_INET") != std::string::npos ? 1 : 0;
        }
        return count;
    };
    const std::vector<std::string> shortRun{
        "--data-dir", data().string(), "--name",          "Ada", "--size", "320x180",
        "--frames",   "120",           "--world-players", "0"};
    std::vector<std::string> offline = shortRun;
    offline.emplace_back("--offline");
    AppProcess quiet(offline, strace);
    // strace passes on the exit status of what it traced, and its file is complete once it has
    // ended.
    ASSERT_EQ(quiet.wait(), 0) << quiet.output();
    EXPECT_EQ(networkSockets(), 0);
    EXPECT_FALSE(fs::exists(data() / "local-world.sqlite"));
    EXPECT_FALSE(fs::exists(data() / "installation-id"));

    // The same run online does open them: the trace would have seen them.
    AppProcess online(shortRun, strace);
    ASSERT_EQ(online.wait(), 0) << online.output();
    // strace starts its output file afresh, so this counts the second run alone. It also guards
    // the zero above, which a missing or empty trace would give as well.
    EXPECT_GT(networkSockets(), 0);
}

}  // namespace
