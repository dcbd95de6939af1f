// Many active players at once for a fixed time: every client logs in, then sends the game's
// mix of calls with a short pause between them, and every call's latency is kept.
#include <atomic>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>

#include "tools/load/LoadSupport.h"

namespace load {
namespace {

constexpr const char* kBoards[] = {"60m", "100m", "200m", "400m", "110mH", "400mH", "Total Score"};

// Shared by the client threads and the main thread. The mutex guards `latencies` and `firstError`;
// the two counters are atomic, so a call bumps them without taking the lock.
struct Totals {
    std::mutex mutex;
    Latencies latencies;
    std::atomic<long> errors{0};
    std::atomic<long> calls{0};
    std::string firstError;
};

void runClient(int port, int index, Steady::time_point end, Totals& totals) {
    local::HttpConnection c(port);
    // The seed depends on the index alone (index 2 gives 15839), so a client draws the same
    // sequence of random numbers in each run, while different clients draw different ones.
    std::mt19937 random(static_cast<std::uint32_t>(index) * 7919u + 1u);
    // Latencies gather in the thread's own vector and are merged once at the end, so clients don't
    // wait for each other's lock while they are being timed.
    std::vector<double> mine;
    const auto call = [&](const std::string& path, const std::string& body,
                          const std::string& ticket) {
        const auto began = Steady::now();
        const auto reply = c.request(path == "/v1/time" ? "GET" : "POST", path, body, ticket);
        // The time is stored before the status is looked at, so failed calls count in the
        // percentiles too.
        mine.push_back(std::chrono::duration<double, std::milli>(Steady::now() - began).count());
        totals.calls++;
        if (reply.status != 200) {
            // `errors++` yields the old count, so just the one thread that moves it from 0 to 1
            // writes the text. Later failures are counted without their details.
            if (totals.errors++ == 0) {
                std::lock_guard lock(totals.mutex);
                totals.firstError = path + ": HTTP " + std::to_string(reply.status) + " " +
                                    reply.body.substr(0, 200);
            }
        }
        return reply;
    };
    // The login goes through `call` as well, so it is timed and a failure counts as an error. A
    // reply without a ticket leaves `ticket` empty and the loop below never starts.
    const auto reply =
        call("/v1/login", "{\"customId\":\"active-" + std::to_string(index) + "\"}", "");
    const std::string id = jsonField(reply.body, "accountId");
    const std::string ticket = jsonField(reply.body, "ticket");
    // One rising value serves all the boards: each update adds 1 to 50, so whatever board is
    // drawn, the client sends a higher value than in its update before.
    std::int32_t best = -200000;
    while (!ticket.empty() && Steady::now() < end) {
        const std::string board = kBoards[random() % std::size(kBoards)];
        // The draw of 0 to 19 sets the mix in steps of 5 %: 0-5 update a statistic (30 %), 6-7
        // write player data (10 %), 8-12 read a board page (25 %), 13-17 read around the player
        // (25 %), 18-19 read player data (10 %).
        const unsigned kind = random() % 20;
        if (kind < 6) {
            best += static_cast<std::int32_t>(random() % 50) + 1;
            call("/v1/statistics/update",
                 "{\"statistics\":[{\"name\":\"" + board + "\",\"value\":" + std::to_string(best) +
                     "}]}",
                 ticket);
        } else if (kind < 8) {
            call("/v1/player-data/write",
                 "{\"data\":{\"FlagNumber\":\"" + std::to_string(random() % 200) + "\"}}", ticket);
        } else if (kind < 13) {
            call("/v1/leaderboard",
                 "{\"statistic\":\"" + board + "\",\"start\":" + std::to_string(random() % 500) +
                     ",\"max\":10}",
                 ticket);
        } else if (kind < 18) {
            call("/v1/leaderboard/around",
                 "{\"accountId\":\"" + id + "\",\"statistic\":\"" + board + "\",\"max\":10}",
                 ticket);
        } else {
            call("/v1/player-data/read", "{\"accountId\":\"" + id + "\"}", ticket);
        }
        // A player's game sends a few calls a second at most.
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 100));
    }
    std::lock_guard lock(totals.mutex);
    totals.latencies.ms.insert(totals.latencies.ms.end(), mine.begin(), mine.end());
}

}  // namespace

int activeScenario(const std::string& binary, int clients, int seconds) {
    // Declared before the server, so it is destroyed after it: the child is killed before its
    // database and log are removed.
    local::TemporaryDirectory dir("sprintline-active");
    ServedProcess server;
    // Every client comes from 127.0.0.1, so the address's login limit is raised for them.
    if (std::string error = server.start(
            binary,
            {"--db", "sqlite:" + dir.path() + "/active.db", "--address-login-rate", "100000:1000"},
            dir.path() + "/server.log");
        !error.empty()) {
        std::cerr << "sprintline-backend-load: " << error << '\n';
        return 1;
    }
    Totals totals;
    // The clock starts once the server listens, so its start-up time isn't part of the run. All
    // clients share this one deadline.
    const auto end = Steady::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        // `i` is copied because the loop goes on changing it. The rest is held by reference and
        // outlives the threads, which are joined below.
        threads.emplace_back([&, i] { runClient(server.port(), i, end, totals); });
    }
    long peakThreads = 0, peakRss = 0;
    // The main thread samples the server every half second, so a shorter peak can be missed.
    // `status` returns -1 for a field it can't find, which leaves the peaks as they were.
    while (Steady::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        peakThreads = std::max(peakThreads, server.status("Threads"));
        peakRss = std::max(peakRss, server.status("VmRSS"));
    }
    // A client that is inside a call at the deadline finishes it first. After the joins nobody
    // else touches `totals`, so it is read without the lock from here on.
    for (std::thread& thread : threads) {
        thread.join();
    }
    totals.latencies.sort();
    // The call rate is a whole-number division: 1250 calls in 60 s print as 20 calls/s. The RSS
    // sample is in kB, so dividing by 1024 gives MiB.
    std::cout << clients << " clients for " << seconds << " s: " << totals.calls << " calls ("
              << totals.calls / seconds << " calls/s), " << totals.errors << " errors; latency p50 "
              << totals.latencies.at(0.5) << " ms, p99 " << totals.latencies.at(0.99)
              << " ms, p99.9 " << totals.latencies.at(0.999) << " ms, max "
              << totals.latencies.at(1.0) << " ms; server RSS " << peakRss / 1024
              << " MiB, threads " << peakThreads << '\n';
    if (totals.errors > 0) {
        std::cout << "first error: " << totals.firstError << '\n';
    }
    return totals.errors == 0 ? 0 : 1;
}

}  // namespace load
