// Players sending bests with their runs to a service that races every run again: how many
// verified submissions a second it sustains, and how the other calls fare meanwhile.
#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

#include "tools/load/LoadSupport.h"

namespace load {
namespace {

// Shared by the submitters and the reader. The mutex guards both latency lists and `firstError`,
// and the counters are atomic.
struct Totals {
    std::mutex mutex;
    Latencies submissions;
    Latencies reads;
    std::atomic<long> verified{0};
    std::atomic<long> busy{0};
    std::atomic<long> refused{0};
    std::atomic<long> errors{0};
    std::string firstError;

    // Counts each failure but keeps only the first one's text: the old count is 0 for exactly one
    // caller. It takes the mutex itself, so it must not be called with the mutex held.
    void error(const std::string& what) {
        if (errors++ == 0) {
            std::lock_guard lock(mutex);
            firstError = what;
        }
    }
};

double since(Steady::time_point began) {
    return std::chrono::duration<double, std::milli>(Steady::now() - began).count();
}

/// Sends the run again and again, as fast as the answers come.
void submitter(int port, int index, const std::string& body, Steady::time_point end,
               Totals& totals) {
    local::HttpConnection c(port);
    // Each index logs in under its own custom id, so the submitters act as different players.
    const auto [id, ticket] = login(c, "verified-" + std::to_string(index));
    std::vector<double> mine;
    while (!ticket.empty() && Steady::now() < end) {
        const auto began = Steady::now();
        const auto reply = c.request("POST", "/v1/statistics/update", body, ticket);
        // Only verified submissions are timed. Quick answers such as "busy" would otherwise pull
        // the percentiles down.
        if (reply.status == 200) {
            totals.verified++;
            mine.push_back(since(began));
        } else if (reply.status == 503) {
            // 503 is counted apart from the errors and doesn't fail the run. The short pause keeps
            // a turned-away client from asking again at once.
            totals.busy++;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else if (reply.status == 422) {
            // 422 is counted as a refusal of the run. Every client sends the same body, and a
            // single refusal makes the scenario return 1.
            totals.refused++;
        } else {
            totals.error("statistics: HTTP " + std::to_string(reply.status) + " " +
                         reply.body.substr(0, 200));
        }
    }
    // Merged once at the end, so the submitters don't compete for the lock while they measure.
    std::lock_guard lock(totals.mutex);
    totals.submissions.ms.insert(totals.submissions.ms.end(), mine.begin(), mine.end());
}

/// A player reading boards meanwhile, a few times a second.
void reader(int port, const std::string& board, Steady::time_point end, Totals& totals) {
    local::HttpConnection c(port);
    const auto [id, ticket] = login(c, "verified-reader");
    std::vector<double> mine;
    while (!ticket.empty() && Steady::now() < end) {
        const auto began = Steady::now();
        const auto reply =
            c.request("POST", "/v1/leaderboard",
                      "{\"statistic\":\"" + board + "\",\"start\":0,\"max\":10}", ticket);
        // Unlike a submission, a read is timed whatever its status.
        mine.push_back(since(began));
        if (reply.status != 200) {
            totals.error("leaderboard: HTTP " + std::to_string(reply.status));
        }
        // The pause comes on top of the call itself, so the reader makes fewer than ten reads a
        // second and adds little load of its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::lock_guard lock(totals.mutex);
    totals.reads.ms.insert(totals.reads.ms.end(), mine.begin(), mine.end());
}

}  // namespace

int verifiedScenario(const std::string& binary, const VerifiedRun& run, int clients, int seconds,
                     int verifyThreads) {
    // Declared before the server, so the directory is removed only after the child has been
    // killed.
    local::TemporaryDirectory dir("sprintline-verified");
    ServedProcess server;
    // Each client waits for its answer before it sends again, so at most `clients` submissions are
    // open at once; the queue is given twice that, such as 32 for 16 clients. The rate options are
    // set high so that the limits don't cap the figures.
    if (std::string error = server.start(
            binary,
            {"--db", "sqlite:" + dir.path() + "/verified.db", "--address-login-rate", "100000:1000",
             "--rate", "1000000:1000000", "--run-rate", "1000000:1000000", "--runs", "verified",
             "--verify-threads", std::to_string(verifyThreads), "--verify-queue",
             std::to_string(2 * clients)},
            dir.path() + "/server.log");
        !error.empty()) {
        std::cerr << "sprintline-backend-load: " << error << '\n';
        return 1;
    }
    // Built once and shared read-only by the submitters. The texts go in without JSON escaping, so
    // the board and ghost text must hold no quotes, backslashes or line breaks.
    const std::string body = "{\"statistics\":[{\"name\":\"" + run.board +
                             "\",\"value\":" + std::to_string(run.value) + ",\"run\":\"" +
                             run.ghostText + "\"}]}";
    Totals totals;
    const auto end = Steady::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] { submitter(server.port(), i, body, end, totals); });
    }
    // A single reader runs beside the submitters and shows how board reads fare while runs are
    // being verified.
    threads.emplace_back([&] { reader(server.port(), run.board, end, totals); });
    // Submissions open at the deadline are still finished and counted, though the rate below
    // divides by the nominal seconds.
    for (std::thread& thread : threads) {
        thread.join();
    }
    // `at` picks by position, so both lists must be sorted first.
    totals.submissions.sort();
    totals.reads.sort();
    std::cout << clients << " players sending a " << run.board << " run for " << seconds << " s, "
              << verifyThreads << " verification threads: " << totals.verified << " verified ("
              << static_cast<double>(totals.verified) / seconds << " a second), " << totals.busy
              << " told busy, " << totals.refused << " refused, " << totals.errors
              << " errors; a verified submission p50 " << totals.submissions.at(0.5) << " ms, p99 "
              << totals.submissions.at(0.99) << " ms; a board read meanwhile p50 "
              << totals.reads.at(0.5) << " ms, p99 " << totals.reads.at(0.99) << " ms, max "
              << totals.reads.at(1.0) << " ms\n";
    if (totals.errors > 0) {
        std::cout << "first error: " << totals.firstError << '\n';
    }
    // Busy answers are allowed, but at least one submission must have been verified. Otherwise a
    // run in which no submitter could log in would pass with no errors.
    return totals.errors == 0 && totals.refused == 0 && totals.verified > 0 ? 0 : 1;
}

}  // namespace load
