// sprintline-server: the game-backend service and its operator commands.
//
//   sprintline-server serve [--listen HOST:PORT] [--db URL] [--rank redis://…] [--threads N]
//                           [--max-connections N] [--rate BURST:PER_SECOND]
//                           [--login-rate BURST:PER_SECOND] [--address-login-rate BURST:PER_SECOND]
//                           [--verify-threads N] [--verify-queue N] [--run-rate BURST:PER_SECOND]
//                           [--runs verified|unverified]
//   sprintline-server reindex --db URL --rank redis://…
//   sprintline-server admin [--server URL] [--operator-token TOKEN] COMMAND ARGS...
//       title-data set KEY VALUE | title-data delete KEY
//       statistics delete ACCOUNT_ID STATISTIC | player-data set ACCOUNT_ID KEY VALUE
//       link ACCOUNT_ID LINKED_ACCOUNT_ID
//   sprintline-server seed --db URL --statistic NAME --count N [--seed S]
//   sprintline-server seed --players N (--db sqlite:PATH | --server URL) [--seed S] [--threads T]
//   sprintline-server verify [--event EVENT | --daily ITERATION] [--time SECONDS]
//                            [--racer player|bot] FILE
//
// The operator token comes from SPRINTLINE_OPERATOR_TOKEN (or, for admin, --operator-token);
// it is never printed.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/client/OperatorClient.h"
#include "backend/server/BoardSeeder.h"
#include "backend/server/Clock.h"
#include "backend/server/EmbeddedServer.h"
#include "backend/server/HttpServer.h"
#include "backend/server/OpenStorage.h"
#include "backend/server/RedisRanking.h"
#include "backend/server/Service.h"
#include "backend/server/ServiceWorld.h"
#include "backend/verifier/GameRunVerifier.h"
#include "game/core/GhostText.h"
#include "game/flow/GhostFiles.h"
#include "game/flow/RunVerification.h"
#include "game/online/world/WorldSeeder.h"

namespace {

// Read by environmentToken() and named in admin's message; kUsage spells the name out again.
constexpr const char* kTokenVariable = "SPRINTLINE_OPERATOR_TOKEN";
// A loopback address: unless --listen says otherwise, only programs on the same machine can
// connect. kDefaultServer has the same host and port, so admin with no options calls a serve with
// no options.
constexpr const char* kDefaultListen = "127.0.0.1:8080";
constexpr const char* kDefaultDatabase = "sqlite:sprintline-server.db";
constexpr const char* kDefaultServer = "http://127.0.0.1:8080";

// Printed on stdout for --help and on stderr by usage(). The defaults it quotes, such as 10000
// connections or a queue of 64, are written again as literals in serve(), and both places have to
// change together.
constexpr const char* kUsage =
    "Usage: sprintline-server serve [--listen HOST:PORT] [--db URL] [--rank URL] [--threads N]\n"
    "                               [--max-connections N] [--rate BURST:PER_SECOND]\n"
    "                               [--login-rate B:P] [--address-login-rate B:P]\n"
    "                               [--verify-threads N] [--verify-queue N]\n"
    "                               [--run-rate B:P] [--runs verified|unverified]\n"
    "  or:  sprintline-server reindex --db URL --rank URL\n"
    "  or:  sprintline-server admin [--server URL] [--operator-token TOKEN] COMMAND\n"
    "  or:  sprintline-server seed --db URL --statistic NAME --count N [--seed S]\n"
    "  or:  sprintline-server seed --players N (--db sqlite:PATH | --server URL)\n"
    "                              [--seed S] [--threads T]\n"
    "  or:  sprintline-server verify [--event EVENT | --daily ITERATION] [--time SECONDS]\n"
    "                                [--racer player|bot] FILE\n"
    "\n"
    "The Sprintline game-backend service (HTTP and JSON) and its operator commands.\n"
    "\n"
    "Commands:\n"
    "  serve               serves until SIGINT or SIGTERM; seeds the title data a game\n"
    "                      expects on a new database and advances the daily challenge\n"
    "                      (DailyChallengeIteration) at 00:00 UTC, clearing its board\n"
    "  reindex             rebuilds the Redis boards of --rank from the database\n"
    "  admin title-data set KEY VALUE\n"
    "                      sets the title data KEY to VALUE\n"
    "  admin title-data delete KEY\n"
    "                      deletes the title data KEY\n"
    "  admin statistics delete ACCOUNT_ID STATISTIC\n"
    "                      deletes the account's entry on the STATISTIC board\n"
    "  admin player-data set ACCOUNT_ID KEY VALUE\n"
    "                      sets KEY to VALUE in the account's player data\n"
    "  admin link ACCOUNT_ID LINKED_ACCOUNT_ID\n"
    "                      hands the records and racers of LINKED_ACCOUNT_ID to ACCOUNT_ID:\n"
    "                      its game adopts them once, at its next login\n"
    "  seed --statistic    fills the board of statistic NAME with N entries (benchmarks)\n"
    "  seed --players      fills every board with N simulated players: generated racers\n"
    "                      whose times and ghosts are real races (eight to a race, races on\n"
    "                      every core); a world already seeded is left as it is\n"
    "  verify FILE         races the ghost FILE (a ghost text: racer data, \"&\", path\n"
    "                      data) again alone from its own inputs, as serve does with a\n"
    "                      submitted best, and prints the verdict; exits 0 when the run\n"
    "                      gives its time, 1 when not\n"
    "\n"
    "Options:\n"
    "  --listen HOST:PORT  serve: the address to listen on (127.0.0.1:8080)\n"
    "  --db URL            the database: sqlite:PATH, sqlite::memory: or\n"
    "                      postgres://USER@HOST:PORT/DB (serve: sqlite:sprintline-server.db)\n"
    "  --rank URL          serve and reindex: the boards in a shared Redis, redis://[:PASSWORD@]\n"
    "                      HOST:PORT or redis+unix:///PATH, for several processes over one\n"
    "                      PostgreSQL database\n"
    "  --threads N         serve: the I/O threads (one per core)\n"
    "  --max-connections N serve: connections past N get 503 (10000)\n"
    "  --rate B:P, --login-rate B:P, --address-login-rate B:P\n"
    "                      serve: the calls per account, the logins per custom id and per\n"
    "                      client address: a burst of B, then P a second\n"
    "  --verify-threads N  serve: the threads that race submitted runs again (half the\n"
    "                      cores); no other call ever waits for them\n"
    "  --verify-queue N    serve: runs waiting to be raced beyond those; more get 503\n"
    "                      verification_busy (64)\n"
    "  --run-rate B:P      serve: runs to verify per account: a burst of B, then P a\n"
    "                      second (6:0.2)\n"
    "  --runs verified     serve (the default): a time on an event or daily-challenge\n"
    "                      board counts only when its run, raced again, gives it; a run\n"
    "                      that does not gets 422 run_not_reproduced and stores nothing\n"
    "  --runs unverified   serve: the boards take times as sent, with no run (load tests of\n"
    "                      the storage and front end only; never for players)\n"
    "  --event EVENT       verify: the run's event: 60m, 100m, 200m, 400m, 110mH or 400mH\n"
    "  --daily ITERATION   verify: a daily-challenge run of that iteration (its event and\n"
    "                      racer follow from it)\n"
    "  --time SECONDS      verify: the time the run is sent with (default: its racer's\n"
    "                      best of the event)\n"
    "  --racer player|bot  verify: whose run the ghost holds (player)\n"
    "  --server URL        admin: the service to call (http://127.0.0.1:8080)\n"
    "  --operator-token TOKEN\n"
    "                      admin: the operator token, in place of the environment's\n"
    "  --statistic NAME, --count N, --seed S\n"
    "                      seed: the board, how many entries and the seed of their values\n"
    "  --players N, --server URL, --threads T\n"
    "                      seed: the simulated players, a running service to seed instead\n"
    "                      of a database (it must not limit logins from one address), and\n"
    "                      the threads that race (one per core)\n"
    "  -h, --help          prints this text and stops\n"
    "\n"
    "Environment:\n"
    "  SPRINTLINE_OPERATOR_TOKEN\n"
    "                      the operator token: serve accepts operator calls only when it\n"
    "                      is set, and admin sends it; it is never printed\n";

// Returns the exit status as well, so that a command can end with "return usage();". 2 stands for
// a command line that cannot be used, 1 for work that failed.
int usage() {
    std::cerr << kUsage;
    return 2;
}

/// Splits "--name value" pairs off the front; the rest are positional.
struct Arguments {
    // Keyed by the name without its dashes. A name given twice keeps its last value. parse() takes
    // any name; each command looks up the ones it knows.
    std::map<std::string, std::string> options;
    std::vector<std::string> positional;
    // False only when the last option has no value after it; main() then prints the usage and runs
    // no command.
    bool valid = true;
};

// Reads from index first, past the program and command names. The first positional ends the
// options: everything after it is positional even when it starts with "--", so admin can be given
// such a text as a value. The price is order: in "verify FILE --time 9" all three words are
// positional, and verify() refuses them.
Arguments parse(int argc, char** argv, int first) {
    Arguments args;
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0 && args.positional.empty()) {
            if (i + 1 >= argc) {
                args.valid = false;
                return args;
            }
            // Every option takes the next argument as its value, whatever it looks like; there are
            // no switches that stand alone.
            args.options[arg.substr(2)] = argv[++i];
        } else {
            args.positional.push_back(arg);
        }
    }
    return args;
}

// The fallback serves only when the option is absent. An option given with an empty value returns
// that empty text.
std::string option(const Arguments& args, const std::string& name, const std::string& fallback) {
    const auto it = args.options.find(name);
    return it == args.options.end() ? fallback : it->second;
}

/// "BURST:PER_SECOND" as a rate limit; nothing when it does not read as two positive numbers.
std::optional<backend::RateLimit> rateOption(const Arguments& args, const std::string& name,
                                             backend::RateLimit fallback) {
    // The fallback is returned as it is, without the checks below.
    const auto it = args.options.find(name);
    if (it == args.options.end()) {
        return fallback;
    }
    // "6:0.2" gives a burst of 6 and 0.2 calls a second. With no colon the rate stays 0, and
    // atof() also gives 0 for text that is no number, so both end in the refusal below. The burst
    // must be at least 1, while the rate may be a fraction.
    const std::string& text = it->second;
    const auto colon = text.find(':');
    const double burst = std::atof(text.substr(0, colon).c_str());
    const double perSecond = colon == std::string::npos ? 0.0 : std::atof(text.c_str() + colon + 1);
    if (burst < 1.0 || perSecond <= 0.0) {
        return std::nullopt;
    }
    return backend::RateLimit{burst, perSecond};
}

/// The shared rank index named by --rank, or null for the in-memory one.
backend::Result<std::unique_ptr<backend::Ranking>> openRanking(const Arguments& args,
                                                               const backend::LogSink& log) {
    // Has three outcomes the caller must tell apart: an error, a null pointer as a success when
    // --rank is absent, and an open index. Testing the result itself only finds the error; serve()
    // then looks at the pointer inside it.
    const std::string url = option(args, "rank", "");
    if (url.empty()) {
        return std::unique_ptr<backend::Ranking>();
    }
    auto ranking = backend::RedisRanking::open(url, log);
    if (!ranking) {
        return ranking.error();
    }
    // Converts the pointer to the Redis type into one to the interface, the type this function's
    // result holds, and passes the ownership on.
    return std::unique_ptr<backend::Ranking>(std::move(ranking.value()));
}

std::optional<std::string> environmentToken() {
    const char* token = std::getenv(kTokenVariable);
    // A variable set to nothing counts as unset, so it cannot turn operator calls on with an empty
    // token.
    if (!token || !*token) {
        return std::nullopt;
    }
    return std::string(token);
}

// Checks its options before it opens anything, then builds up in order: storage, ranking, service,
// world upkeep, HTTP server. The calling thread then waits for a stop signal and takes the running
// parts down again. Returns 2 for a bad option, 1 when a stage fails to start and 0 after a
// signal.
int serve(const Arguments& args) {
    const std::string listen = option(args, "listen", kDefaultListen);
    // Cuts at the last colon, so a host that has colons of its own stays whole: "[::1]:8080" gives
    // "[::1]" and 8080.
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos) {
        return usage();
    }
    backend::HttpServerSettings http;
    http.host = listen.substr(0, colon);
    http.port = std::atoi(listen.c_str() + colon + 1);
    // 0 stands for the default of one thread per core; only a negative count is refused below.
    http.threads = std::atoi(option(args, "threads", "0").c_str());
    http.maxConnections =
        std::strtoull(option(args, "max-connections", "10000").c_str(), nullptr, 10);
    if (http.threads < 0 || http.maxConnections < 1) {
        return usage();
    }

    // The limits already in a new ServiceSettings serve as the fallbacks of the rate options, so
    // their numbers are not repeated here.
    backend::ServiceSettings settings;
    const auto rate = rateOption(args, "rate", settings.rateLimit);
    const auto loginRate = rateOption(args, "login-rate", settings.loginRateLimit);
    const auto addressRate = rateOption(args, "address-login-rate", settings.addressLoginRateLimit);
    // An empty result means the option was given but does not read as a limit. This has to be
    // ruled out before the values are taken out below.
    if (!rate || !loginRate || !addressRate) {
        return usage();
    }
    settings.rateLimit = *rate;
    settings.loginRateLimit = *loginRate;
    settings.addressLoginRateLimit = *addressRate;
    const auto runRate = rateOption(args, "run-rate", settings.runRateLimit);
    const std::string runs = option(args, "runs", "verified");
    // hardware_concurrency() may return 0 when the count is unknown, and half of one core rounds
    // down to 0, so the default is raised to at least 1; eight cores give 4. The default goes
    // through text so that it takes the same path as a given value.
    settings.verificationThreads =
        std::atoi(option(args, "verify-threads",
                         std::to_string(std::max(1u, std::thread::hardware_concurrency() / 2)))
                      .c_str());
    settings.verificationQueueLimit =
        std::strtoull(option(args, "verify-queue", "64").c_str(), nullptr, 10);
    // Text that is no number reads as 0 for the threads and the queue, so the lower bounds of 1
    // refuse it as well. --runs takes its two words exactly, so a misspelling cannot switch
    // verification off.
    if (!runRate || (runs != "verified" && runs != "unverified") ||
        settings.verificationThreads < 1 || settings.verificationQueueLimit < 1) {
        return usage();
    }
    settings.runRateLimit = *runRate;
    // The verifier is set only in this mode. The other mode leaves the field as ServiceSettings
    // has it and says so on stderr at each start.
    if (runs == "verified") {
        settings.runVerifier = std::make_shared<backend::GameRunVerifier>();
    } else {
        std::cerr << "sprintline-server: warning: --runs unverified: the boards take any time "
                     "sent, with no run\n";
    }
    // Taken from the environment alone; --operator-token is looked up by admin().
    settings.operatorToken = environmentToken();
    settings.log = backend::stderrLog();
    const std::string database = option(args, "db", kDefaultDatabase);
    auto storage = backend::openStorage(database, settings.log);
    if (!storage) {
        std::cerr << "sprintline-server: " << storage.error().message << '\n';
        return 1;
    }
    auto ranking = openRanking(args, settings.log);
    if (!ranking) {
        std::cerr << "sprintline-server: " << ranking.error().message << '\n';
        return 1;
    }
    // With a shared rank index other processes serve the same players: what this process
    // has not seen is looked up in the database.
    settings.sharedStorage = ranking.value() != nullptr;
    // Only a warning: the service starts all the same, as one process may well be all that uses
    // the database.
    if (settings.sharedStorage && !backend::isSharedDatabase(database)) {
        std::cerr << "sprintline-server: warning: --rank shares the boards between processes, "
                     "but only this process may use a SQLite database\n";
    }
    // Noted before the token is replaced below. From then on settings.operatorToken holds a value
    // in either case and no longer tells whether one was configured, which the start message
    // reports.
    const bool operatorEnabled = settings.operatorToken.has_value();
    // The daily challenge's upkeep acts as the operator; without a configured token it gets
    // one that never leaves this process.
    auto token = backend::worldOperatorToken(settings.operatorToken);
    if (!token) {
        std::cerr << "sprintline-server: " << token.error().message << '\n';
        return 1;
    }
    // The service has to know the very token that startWorld() is given below, or the upkeep's
    // operator calls would not match it.
    settings.operatorToken = token.value();
    // Copied out now because settings is moved into the service next, and startWorld() needs the
    // same clock.
    const backend::Clock clock = settings.clock;
    // Moving the owning pointer into the service hands over the object but leaves it where it is,
    // so this reference stays good for as long as the service keeps the storage. It is needed
    // because storage itself is empty after the move.
    backend::Storage& stored = *storage.value();
    auto service = backend::Service::open(std::move(storage.value()), std::move(ranking.value()),
                                          std::move(settings));
    if (!service) {
        std::cerr << "sprintline-server: " << service.error().message << '\n';
        return 1;
    }

    // Block the stop signals before any thread starts, so that only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // sigwait() needs the signals blocked in the thread that calls it. Left unblocked, SIGINT and
    // SIGTERM would by default end the process at once, without the orderly stop at the end of
    // this function.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    backend::WorldSettings world;
    world.latestVersion = SPRINTLINE_VERSION;
    // Runs before the HTTP server starts, working on the service directly, so that the first
    // client already finds the world's data in place. The value returned must be kept while the
    // service runs; it is released by hand during the stop.
    auto rotation = backend::startWorld(*service.value(), stored, token.value(), world, clock,
                                        backend::stderrLog());
    if (!rotation) {
        std::cerr << "sprintline-server: " << rotation.error().message << '\n';
        return 1;
    }

    auto server = backend::HttpServer::start(*service.value(), http);
    if (!server) {
        std::cerr << "sprintline-server: " << server.error().message << '\n';
        return 1;
    }
    // Printed only once the server has started, so whoever reads the log can take this line as the
    // sign that calls are accepted.
    std::cerr << "sprintline-server: listening on " << server.value()->url()
              << (operatorEnabled ? " (operator calls enabled)" : " (operator calls disabled)")
              << '\n';
    int received = 0;
    // The calling thread rests here for the whole life of the service. Which of the two signals
    // came makes no difference.
    sigwait(&stopSignals, &received);
    std::cerr << "sprintline-server: stopping\n";
    // The order goes from the outside in: the HTTP server stops first so that no new calls arrive,
    // then the upkeep ends, which was given the service and its storage, and the service itself
    // shuts down last.
    server.value()->stop();
    rotation.value().reset();
    service.value()->shutdown();
    return 0;
}

// Sends one operator command to a running service and never opens a database itself. Returns 2
// when the command or the token is missing or wrong in form, 1 when the call fails.
int admin(const Arguments& args) {
    std::optional<std::string> token = environmentToken();
    // An explicit --operator-token wins over the environment.
    if (const auto it = args.options.find("operator-token"); it != args.options.end()) {
        token = it->second;
    }
    // Comes before the command is looked at, so a misspelled command without a token gets this
    // message and not the usage.
    if (!token) {
        std::cerr << "sprintline-server: no operator token: set " << kTokenVariable
                  << " or pass --operator-token\n";
        return 2;
    }
    backend::OperatorClient client(option(args, "server", kDefaultServer), *token);
    const std::vector<std::string>& p = args.positional;
    // The size counts the group and the verb too: "title-data set KEY VALUE" is 4. It is compared
    // first, which keeps p[0] and p[1] from being read when fewer words were given.
    const auto is = [&p](std::size_t size, const char* group, const char* verb) {
        return p.size() == size && p[0] == group && p[1] == verb;
    };
    // Empty until one of the branches makes its call. The last branch returns, so a result is
    // always there when it is read below.
    std::optional<backend::Result<backend::Done>> result;
    if (is(4, "title-data", "set")) {
        result = client.setTitleData({p[2], p[3]});
    } else if (is(3, "title-data", "delete")) {
        result = client.deleteTitleData({p[2]});
    } else if (is(4, "statistics", "delete")) {
        result = client.deleteStatistic({p[2], p[3]});
    } else if (is(5, "player-data", "set")) {
        result = client.setPlayerData({p[2], p[3], p[4]});
    } else if (p.size() == 3 && p[0] == "link") {
        // link has no verb, so the helper above does not fit. The first id is the account that
        // receives, the second the one whose records and racers are handed over.
        result = client.linkAccount(p[1], p[2]);
    } else {
        return usage();
    }
    // The star opens the optional; the test is then on the call's own result.
    if (!*result) {
        std::cerr << "sprintline-server: " << result->error().report() << '\n';
        return 1;
    }
    return 0;
}

/// One line that redraws itself, each time the bar grows: the phase and what is done.
void showProgress(const char* phase, int done, int total) {
    // The bar's width in characters. At a total of 3000 one character stands for 100 steps: done
    // 100 fills the first one and is drawn, while 101 to 199 change nothing and are skipped.
    constexpr int kWidth = 30;
    // A total of 0 counts as a full bar, which also avoids dividing by zero.
    const int filled = total > 0 ? done * kWidth / total : kWidth;
    const int before = total > 0 ? (done - 1) * kWidth / total : kWidth;
    // The first and the last step are drawn even when the bar does not grow, so that the phase
    // shows up at once and the line ends on its full count.
    if (filled == before && done != 1 && done != total) {
        return;
    }
    // The carriage return writes over the previous state of the line. The phase is padded to nine
    // characters to keep the bar in the same column.
    std::fprintf(stderr, "\r%-9s [%s%s] %d/%d", phase, std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), done, total);
    // Leaves the finished bar standing, so that the next phase or message starts on a line of its
    // own.
    if (done == total) {
        std::fputc('\n', stderr);
    }
}

// Seeding always goes through a service's URL. For --server that is the running one; for --db an
// embedded service is started over the file first, and seedWorld() does not need to know the
// difference.
int seedPlayers(const Arguments& args) {
    game::WorldSeedSettings settings;
    settings.world.players = std::atoi(option(args, "players", "0").c_str());
    settings.world.seed = std::atoi(option(args, "seed", "1").c_str());
    settings.world.threads = std::atoi(option(args, "threads", "0").c_str());
    settings.world.today = game::todayUtc();
    settings.progress = showProgress;
    const bool toDatabase = args.options.count("db") > 0;
    // The two flags being equal means both or neither was given; exactly one is wanted. A player
    // count that is no number reads as 0 and is refused here too.
    if (settings.world.players <= 0 || toDatabase == (args.options.count("server") > 0) ||
        settings.world.threads < 0) {
        return usage();
    }
    // Declared outside the branch so that the embedded service lives until this function returns.
    // Inside it, the service would be gone before seedWorld() calls its URL.
    std::unique_ptr<backend::EmbeddedServer> local;
    if (toDatabase) {
        const std::string db = args.options.at("db");
        constexpr std::string_view kSqlite = "sqlite:";
        // Only the prefix is checked, and the rest is the path: "sqlite:world.db" gives
        // "world.db". A PostgreSQL URL is refused here, although the board seeding in seed() hands
        // its URL to openStorage() unfiltered.
        if (db.rfind(kSqlite, 0) != 0) {
            std::cerr << "sprintline-server: seed --players takes a sqlite: database\n";
            return 2;
        }
        backend::EmbeddedServerSettings embedded;
        embedded.databasePath = db.substr(kSqlite.size());
        embedded.log = backend::stderrLog();
        embedded.world = backend::WorldSettings{SPRINTLINE_VERSION};
        // This service serves the seeding alone, which logs in as every player from one address.
        embedded.addressLoginRateLimit = {1e9, 1e9};
        auto started = backend::EmbeddedServer::start(std::move(embedded));
        if (!started) {
            std::cerr << "sprintline-server: " << started.error().report() << '\n';
            return 1;
        }
        local = std::move(started.value());
        // Asked of the started service, since no address is chosen here.
        settings.url = local->url();
    } else {
        settings.url = args.options.at("server");
    }
    const game::WorldSeedResult result = game::seedWorld(settings);
    if (!result.ok()) {
        // Starts with a line break because a progress bar may have been left unfinished on the
        // current line.
        std::cerr << "\nsprintline-server: " << result.error << '\n';
        return 1;
    }
    // Counts as success, so a script can run the same seeding again without special care.
    if (result.alreadySeeded) {
        std::cerr << "sprintline-server: this world (seed " << settings.world.seed << ", "
                  << settings.world.players << " players) is seeded already\n";
        return 0;
    }
    std::fprintf(stderr,
                 "sprintline-server: seeded %d players over %zu events: %.1f s of races, %.1f s "
                 "of uploads\n",
                 result.playersUploaded, settings.world.events.size(), result.raceSeconds,
                 result.uploadSeconds);
    return 0;
}

// Copies in one direction: the database is read, and the boards of the ranking are rebuilt from
// it. Unlike serve(), it has no default database and asks for both URLs.
int reindex(const Arguments& args) {
    if (!args.options.count("db") || !args.options.count("rank")) {
        return usage();
    }
    const backend::LogSink log = backend::stderrLog();
    auto storage = backend::openStorage(args.options.at("db"), log);
    if (!storage) {
        std::cerr << "sprintline-server: " << storage.error().message << '\n';
        return 1;
    }
    auto ranking = openRanking(args, log);
    if (!ranking) {
        std::cerr << "sprintline-server: " << ranking.error().message << '\n';
        return 1;
    }
    auto rows = storage.value()->loadStatistics();
    auto accounts = storage.value()->loadAccounts();
    // Both reads must have worked before the ranking is touched, so a database that fails here
    // leaves the Redis boards as they were.
    if (!rows || !accounts) {
        std::cerr << "sprintline-server: cannot read the database\n";
        return 1;
    }
    if (auto built = ranking.value()->rebuild(rows.value(), accounts.value()); !built) {
        std::cerr << "sprintline-server: " << built.error().message << '\n';
        return 1;
    }
    std::cerr << "sprintline-server: reindexed " << rows.value().size() << " entries of "
              << accounts.value().size() << " accounts\n";
    return 0;
}

// Two kinds of seeding share this command. --players simulates a whole world and is handled by
// seedPlayers(); without it one board gets generated entries, written straight to the storage with
// no service running.
int seed(const Arguments& args) {
    if (args.options.count("players") > 0) {
        return seedPlayers(args);
    }
    backend::BoardSeedSettings settings;
    settings.statistic = option(args, "statistic", "");
    settings.count = std::atoll(option(args, "count", "0").c_str());
    settings.seed = std::strtoull(option(args, "seed", "1").c_str(), nullptr, 10);
    // Each of the three is required. A count that is no number reads as 0 and is refused with the
    // missing ones.
    if (settings.statistic.empty() || settings.count <= 0 || !args.options.count("db")) {
        return usage();
    }
    auto storage = backend::openStorage(args.options.at("db"), backend::stderrLog());
    if (!storage) {
        std::cerr << "sprintline-server: " << storage.error().message << '\n';
        return 1;
    }
    if (auto seeded = backend::seedBoard(*storage.value(), settings); !seeded) {
        std::cerr << "sprintline-server: " << seeded.error().message << '\n';
        return 1;
    }
    std::cerr << "sprintline-server: seeded " << settings.count << " entries on "
              << settings.statistic << '\n';
    return 0;
}

// Needs no service and no database: it builds a claim from the options and the ghost file and has
// the run raced again in this process. Returns 0 only when the run gives its time, 1 when it does
// not or the file cannot be read, and 2 for bad options.
int verify(const Arguments& args) {
    if (args.positional.size() != 1) {
        return usage();
    }
    game::RunClaim claim;
    const std::string racer = option(args, "racer", "player");
    if (racer != "player" && racer != "bot") {
        return usage();
    }
    claim.racer = racer == "bot" ? game::RecordedRacer::Bot : game::RecordedRacer::Player;
    // --daily settles the event by itself, from the iteration number, so an --event given beside
    // it is not even looked at.
    if (const auto daily = args.options.find("daily"); daily != args.options.end()) {
        const auto iteration = static_cast<std::int32_t>(std::atol(daily->second.c_str()));
        claim.dailyChallengeIteration = iteration;
        claim.raceEvent = game::RaceVocabulary::GetRaceEventFromRandomSeed(iteration);
    } else {
        // Without --event the name is empty, matches no event and ends in the usage: a run outside
        // the daily challenge has to name its event.
        const std::string event = option(args, "event", "");
        const std::vector<game::RaceEvent> all = game::RaceVocabulary::GetAllRaceEventsArray();
        const auto found = std::find_if(all.begin(), all.end(), [&event](game::RaceEvent e) {
            return game::RaceVocabulary::RaceEventToString(e) == event;
        });
        if (found == all.end()) {
            return usage();
        }
        claim.raceEvent = *found;
    }
    // Left out, the claim keeps the default it was created with, which stands for the racer's own
    // best.
    if (const auto time = args.options.find("time"); time != args.options.end()) {
        claim.claimedTime = std::strtof(time->second.c_str(), nullptr);
    }
    const game::Decoded<std::string> text = game::readGhostFile(args.positional.front());
    if (!text) {
        std::cerr << "sprintline-server: " << text.reason() << '\n';
        return 1;
    }
    // A file that can be read but does not hold a ghost's two parts is a verdict on the run, so it
    // goes to stdout like the other verdicts. Failing to read the file is an error and goes to
    // stderr.
    const game::Decoded<game::GhostTextParts> parts = game::splitGhostText(*text);
    if (!parts) {
        std::cout << "not reproduced: the ghost does not read: " << parts.reason() << '\n';
        return 1;
    }
    claim.racerData = parts->racerData;
    claim.pathData = parts->pathData;
    const game::RunVerdict verdict = game::verifyRun(claim);
    std::cout << game::describeVerdict(verdict) << '\n';
    return verdict.reproduced ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string command = argv[1];
    // Looked for only in the place of the command. Further on, --help would be read as an option
    // that wants a value.
    if (command == "--help" || command == "-h") {
        std::cout << kUsage;
        return 0;
    }
    const Arguments args = parse(argc, argv, 2);
    if (!args.valid) {
        return usage();
    }
    // serve, reindex and seed take options only. With a stray word the test fails, no later one
    // matches, and the usage is printed at the end instead of a service starting with part of its
    // command line ignored.
    if (command == "serve" && args.positional.empty()) {
        return serve(args);
    }
    // admin and verify are called whatever their positionals, as they need some and check the
    // number themselves.
    if (command == "admin") {
        return admin(args);
    }
    if (command == "reindex" && args.positional.empty()) {
        return reindex(args);
    }
    if (command == "seed" && args.positional.empty()) {
        return seed(args);
    }
    if (command == "verify") {
        return verify(args);
    }
    // Reached by unknown commands and by known ones with words they do not take.
    return usage();
}
