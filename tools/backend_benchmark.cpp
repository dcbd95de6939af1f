// sprintline-backend-bench: the service's board reads side by side with redis-server.
//
//   sprintline-backend-bench [--size N] [--seconds S] [--rounds R] [--connections 1,50]
//                            [--server-binary PATH]
//
// Seeds one board of --size entries (1,000,000) into a SQLite database and the same entries
// into a private redis-server as a sorted set, then, for each connection count, times two
// calls against both with one client loop that speaks HTTP to the service and RESP to Redis,
// both over TCP on loopback:
//   rank + around-player of 10: the service's around-player call with max 10; in Redis
//     ZREVRANK, then ZREVRANGE of the 10 entries around that rank, WITHSCORES;
//   top page of 10: the service's page call; in Redis ZREVRANGE 0 9 WITHSCORES.
// Each connection is its own thread with its own keep-alive connection, calling for
// --seconds; the two sides take turns for --rounds and the medians are compared. The service
// runs as `sprintline-server serve` twice: with its boards in memory, and with --rank on a
// second redis-server (rebuilt by `sprintline-server reindex`). Run it from a release build.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backend/server/BoardSeeder.h"
#include "backend/server/SqliteStorage.h"
#include "tools/load/LoadSupport.h"
#include "tools/local/LocalRedis.h"

namespace {

using load::Steady;
// Names both the seeded statistic and the Redis key. The JSON bodies in compare spell the same
// name out as text, so a change here has to be made there too.
constexpr const char* kBoard = "100m";

struct Options {
    std::int64_t size = 1000000;
    int seconds = 3;
    int rounds = 3;
    std::vector<int> connections{1, 50};
    std::string serverBinary;
};

/// Throughput and latencies of one timed run.
struct Run {
    double perSecond = 0;
    load::Latencies latencies;
    long errors = 0;
};

/// `connections` threads each calling `call(connectionState, i)` until time is up.
template <class MakeClient, class Call>
Run timed(int connections, int seconds, MakeClient makeClient, Call call) {
    std::vector<std::vector<double>> latencies(connections);
    std::atomic<long> errors{0};
    std::vector<std::thread> threads;
    // One deadline for all threads, set before they start, so opening the connections uses up part
    // of it. A call begun before the deadline is still finished and recorded.
    const auto end = Steady::now() + std::chrono::seconds(seconds);
    for (int t = 0; t < connections; ++t) {
        threads.emplace_back([&, t] {
            auto client = makeClient();
            // The seed depends only on the thread number, so call n of thread t asks for the same
            // account on either side and in every round.
            std::mt19937 random(static_cast<std::uint32_t>(t) + 11u);
            while (Steady::now() < end) {
                const auto began = Steady::now();
                // A failed call is counted as an error and its time is still recorded, so it also
                // raises perSecond; report marks such a line with ERRORS.
                errors += call(*client, random) ? 0 : 1;
                latencies[t].push_back(
                    std::chrono::duration<double, std::milli>(Steady::now() - began).count());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    Run run;
    for (const auto& l : latencies) {
        run.latencies.ms.insert(run.latencies.ms.end(), l.begin(), l.end());
    }
    run.latencies.sort();
    // Divides by the requested length, not the measured one: 90,000 calls in a 3 second run give
    // 30,000 a second.
    run.perSecond = static_cast<double>(run.latencies.ms.size()) / seconds;
    run.errors = errors;
    return run;
}

// Sorts its own copy, so the caller's rounds keep their order. With an even count it takes the
// upper middle value: of two rounds, the larger. The list must not be empty, which main ensures by
// demanding at least one round.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Gathers one kind of call on one side, with one element per round. The p99 reported is therefore
// the median of each round's p99, not a percentile over all calls together, while errors are
// summed.
struct Side {
    std::vector<double> perSecond, p99;
    long errors = 0;
    void add(const Run& run) {
        perSecond.push_back(run.perSecond);
        p99.push_back(run.latencies.at(0.99));
        errors += run.errors;
    }
};

// Both ratios are service over Redis: 30,000/s against 60,000/s prints 0.50. A throughput ratio
// above 1 favours the service, a p99 ratio above 1 favours Redis. The precision is set again
// before each figure because it stays in force on the stream, whereas setw covers just the next
// item.
void report(const std::string& what, int connections, const Side& service, const Side& redis) {
    std::cout << std::fixed << std::setprecision(0) << "  " << std::left << std::setw(28) << what
              << std::right << std::setw(3) << connections << " conn: service " << std::setw(7)
              << median(service.perSecond) << "/s p99 " << std::setprecision(3)
              << median(service.p99) << " ms | redis " << std::setprecision(0) << std::setw(7)
              << median(redis.perSecond) << "/s p99 " << std::setprecision(3) << median(redis.p99)
              << " ms | ratio " << std::setprecision(2)
              << median(service.perSecond) / median(redis.perSecond) << ", p99 ratio "
              << median(service.p99) / median(redis.p99)
              << (service.errors + redis.errors ? "  ERRORS" : "") << '\n';
}

// Measures one service mode against Redis for each connection count and returns false if any call
// failed. The ids are read by all threads at once and must not be empty, since pick takes a
// remainder by their count.
bool compare(const std::string& mode, int port, const std::string& ticket, int redisPort,
             const std::vector<std::string>& ids, const Options& options) {
    std::cout << mode << '\n';
    // These are factories, not connections: timed calls them inside each thread, so every thread
    // opens and owns its own connection.
    const auto http = [port] { return std::make_unique<local::HttpConnection>(port); };
    const auto resp = [&] { return std::make_unique<local::RespConnection>(redisPort); };
    const auto pick = [&](std::mt19937& random) -> const std::string& {
        return ids[random() % ids.size()];
    };
    const auto serviceAround = [&](local::HttpConnection& c, std::mt19937& random) {
        return c.request(
                    "POST", "/v1/leaderboard/around",
                    "{\"accountId\":\"" + pick(random) + "\",\"statistic\":\"100m\",\"max\":10}",
                    ticket)
                   .status == 200;
    };
    const auto servicePage = [&](local::HttpConnection& c, std::mt19937&) {
        return c.request("POST", "/v1/leaderboard",
                         "{\"statistic\":\"100m\",\"start\":0,\"max\":10}", ticket)
                   .status == 200;
    };
    const auto redisAround = [&](local::RespConnection& c, std::mt19937& random) {
        std::vector<std::string> replies;
        // The second command needs the rank from the first, so this side takes two round trips
        // where the service takes one. An empty reply counts as a failure; atoll would otherwise
        // read it as rank 0 and the top of the board would be timed instead.
        if (!c.pipeline({{"ZREVRANK", kBoard, pick(random)}}, replies) || replies[0].empty()) {
            return false;
        }
        const long long rank = std::atoll(replies[0].c_str());
        // Ranks count from 0. Rank 100 reads 96 to 105; rank 2 is held at 0 and reads 0 to 9. Near
        // the bottom fewer than ten entries come back, five for the last rank.
        const long long first = std::max(0LL, rank - 4);
        return c.pipeline(
            {{"ZREVRANGE", kBoard, std::to_string(first), std::to_string(first + 9), "WITHSCORES"}},
            replies);
    };
    const auto redisPage = [&](local::RespConnection& c, std::mt19937&) {
        std::vector<std::string> replies;
        return c.pipeline({{"ZREVRANGE", kBoard, "0", "9", "WITHSCORES"}}, replies);
    };
    bool ok = true;
    for (int connections : options.connections) {
        Side sa, ra, sp, rp;
        // Alternating the sides within a round spreads slow changes in the machine's load over
        // both. The defaults make 2 connection counts x 3 rounds x 4 runs x 3 s, or 72 seconds of
        // calls per mode.
        for (int round = 0; round < options.rounds; ++round) {
            sa.add(timed(connections, options.seconds, http, serviceAround));
            ra.add(timed(connections, options.seconds, resp, redisAround));
            sp.add(timed(connections, options.seconds, http, servicePage));
            rp.add(timed(connections, options.seconds, resp, redisPage));
        }
        report("rank + around-player of 10", connections, sa, ra);
        report("top page of 10", connections, sp, rp);
        ok = ok && sa.errors + ra.errors + sp.errors + rp.errors == 0;
    }
    return ok;
}

// "1,50" becomes {1, 50}. An item that is not a number becomes 0 and an empty text gives an empty
// list; the range check in main refuses both.
std::vector<int> parseList(const std::string& text) {
    std::vector<int> values;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');) {
        values.push_back(std::atoi(item.c_str()));
    }
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--size") {
            options.size = std::atoll(argv[i + 1]);
        } else if (flag == "--seconds") {
            options.seconds = std::atoi(argv[i + 1]);
        } else if (flag == "--rounds") {
            options.rounds = std::atoi(argv[i + 1]);
        } else if (flag == "--connections") {
            options.connections = parseList(argv[i + 1]);
        } else if (flag == "--server-binary") {
            options.serverBinary = argv[i + 1];
        } else {
            std::cerr << "usage: sprintline-backend-bench [--size N] [--seconds S] [--rounds R] "
                         "[--connections 1,50] [--server-binary PATH]\n";
            return 2;
        }
    }
    // Checked before any process starts. Later code relies on these bounds: timed divides by the
    // seconds, and median needs at least one round.
    if (options.size < 1000 || options.seconds < 1 || options.seconds > 60 || options.rounds < 1 ||
        options.rounds > 9 || options.connections.empty() ||
        std::any_of(options.connections.begin(), options.connections.end(),
                    [](int c) { return c < 1 || c > 500; })) {
        std::cerr << "sprintline-backend-bench: a size of at least 1000, 1 to 60 seconds, 1 to 9 "
                     "rounds, 1 to 500 connections\n";
        return 2;
    }
    std::error_code ignored;
    // The link leads to the running executable, so the server is found beside it whatever the
    // working directory. The error_code overload reports a failure without throwing.
    const std::string binary =
        options.serverBinary.empty()
            ? (std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() /
               "sprintline-server")
                  .string()
            : options.serverBinary;
    // Declared before the Redis processes and the servers, so it is destroyed after them; the
    // database and the logs live in it.
    local::TemporaryDirectory dir("sprintline-bench");
    const std::string database = dir.path() + "/bench.db";
    std::vector<std::string> sample;
    std::string error;
    // Both sides on TCP loopback, as the service's clients are.
    auto baseline = local::LocalRedis::start(error, true);
    // Started only if the first one did, so a null index covers a failure of either and `error`
    // holds the reason.
    auto index = baseline ? local::LocalRedis::start(error) : nullptr;
    if (!index) {
        std::cerr << "sprintline-backend-bench: " << error << '\n';
        return 1;
    }
    {
        // The enclosing block ends the life of this storage, and of the loaded rows, before the
        // child processes open the same database file.
        auto storage = backend::SqliteStorage::open(database, backend::stderrLog());
        if (!storage || !backend::seedBoard(*storage.value(), {kBoard, options.size, 7})) {
            std::cerr << "sprintline-backend-bench: cannot seed the board\n";
            return 1;
        }
        const auto rows = storage.value()->loadStatistics();
        const auto accounts = storage.value()->loadAccounts();
        if (!rows || !accounts) {
            return 1;
        }
        // The same entries in the baseline Redis: score = value, member = public id; equal
        // scores are ordered by member there, which changes no throughput.
        std::vector<std::string> ids(accounts.value().size() + 1);
        // Turns the account key into an index, so each row finds its public id without a search.
        // The extra slot leaves room for keys 1 to the account count, and slot 0 stays unused.
        for (const backend::Account& a : accounts.value()) {
            if (static_cast<std::size_t>(a.key) < ids.size()) {
                ids[static_cast<std::size_t>(a.key)] = a.id;
            }
        }
        // Seeding goes through the socket path; only the timed runs use the TCP port.
        local::RespConnection seeder(baseline->socketPath());
        std::vector<std::string> replies;
        // Sends one ZADD per 1,000 rows, each as score then member. 2,500 rows make three
        // commands, the last with 500 pairs.
        for (std::size_t first = 0; first < rows.value().size(); first += 1000) {
            std::vector<std::string> zadd{"ZADD", kBoard};
            for (std::size_t i = first; i < std::min(rows.value().size(), first + 1000); ++i) {
                zadd.push_back(std::to_string(rows.value()[i].value));
                zadd.push_back(ids[static_cast<std::size_t>(rows.value()[i].account)]);
            }
            if (!seeder.pipeline({zadd}, replies)) {
                std::cerr << "sprintline-backend-bench: cannot seed Redis\n";
                return 1;
            }
        }
        // The fixed seed draws the same positions on each run with the same board size. Adding 1
        // after the remainder skips the unused slot 0; an account may be drawn twice.
        std::mt19937 random(42);
        for (int i = 0; i < 10000; ++i) {
            sample.push_back(ids[1 + random() % (ids.size() - 1)]);
        }
    }
    // Fills the second Redis from the seeded database, and has to finish before the --rank server
    // is measured.
    local::ChildProcess reindex;
    const std::string started =
        reindex.start({binary, "reindex", "--db", "sqlite:" + database, "--rank", index->url()},
                      dir.path() + "/reindex.log");
    if (const auto status = reindex.wait(std::chrono::minutes(5));
        !started.empty() || !status || *status != 0) {
        std::cerr << "sprintline-backend-bench: reindex failed\n";
        return 1;
    }
    std::cout << "board of " << options.size << " entries; " << options.seconds << " s per run, "
              << options.rounds << " rounds, medians\n";
    bool ok = true;
    // The server belongs to the loop body, so the first one is gone before the next opens the same
    // database. Both modes are compared with the same baseline Redis, which is timed afresh each
    // time.
    for (const bool shared : {false, true}) {
        load::ServedProcess server;
        // The rate is set far above what a run can reach, so that limiting does not turn calls
        // into errors.
        std::vector<std::string> args = {"--db", "sqlite:" + database, "--rate", "1e12:1e12"};
        if (shared) {
            args.insert(args.end(), {"--rank", index->url()});
        }
        if (std::string e = server.start(binary, args, dir.path() + "/server.log"); !e.empty()) {
            std::cerr << "sprintline-backend-bench: " << e << '\n';
            return 1;
        }
        local::HttpConnection c(server.port());
        // One login serves the whole mode: its ticket is sent by all the timed service
        // connections.
        const auto [id, ticket] = load::login(c, "bench");
        // compare stands left of the &&, so the second mode is still measured after errors in the
        // first, and the failure is kept for the exit status.
        ok = compare(shared ? "--rank redis:// (boards in a second redis-server)"
                            : "boards in memory (the default)",
                     server.port(), ticket, baseline->port(), sample, options) &&
             ok;
    }
    return ok ? 0 : 1;
}
