// kill -9 while writes are in flight, over and over: after every restart each writer's last
// acknowledged statistic and data write must be there.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "tools/load/LoadSupport.h"

namespace load {
namespace {

constexpr int kWriters = 8;
// Writers send statistic values as `kBase + n` and `lost` subtracts it again, so both kinds of
// write are compared as the same small counters: n = 6 travels as -999994.
constexpr std::int32_t kBase = -1000000;

// Owned by one writer thread during a cycle. The main thread reads and changes it only between
// cycles, when those threads are joined, so the fields need no lock.
struct Writer {
    std::string customId;
    /// The last value and counter that the server acknowledged.
    std::int64_t ackedValue = -1;
    // -1 means that nothing of this kind was acknowledged yet, and `lost` then makes no demand on
    // the stored number.
    std::int64_t ackedCounter = -1;
    std::int64_t next = 0;
};

/// The first number after `"key":` in `body`, or -1.
std::int64_t numberAfter(const std::string& body, const std::string& key) {
    const auto at = body.find("\"" + key + "\":");
    if (at == std::string::npos) {
        return -1;
    }
    // Skips the key, its two quotes and the colon: for `"value":` that is 5 + 3 = 8 characters.
    std::size_t start = at + key.size() + 3;
    // The number may also be sent as a string, so an opening quote is stepped over; the parse
    // stops by itself at the closing one.
    if (body[start] == '"') {
        ++start;
    }
    return std::strtoll(body.c_str() + start, nullptr, 10);
}

/// Counts the writers whose acknowledged writes are missing.
int lost(int port, std::vector<Writer>& writers) {
    int missing = 0;
    local::HttpConnection c(port);
    for (Writer& w : writers) {
        const auto [id, ticket] = login(c, w.customId);
        const auto own =
            c.request("POST", "/v1/leaderboard/around",
                      "{\"accountId\":\"" + id + "\",\"statistic\":\"100m\",\"max\":1}", ticket);
        const auto data =
            c.request("POST", "/v1/player-data/read", "{\"accountId\":\"" + id + "\"}", ticket);
        const std::int64_t value = numberAfter(own.body, "value") - kBase;
        // With nothing stored the field is "" and the counter reads as 0. That is below any
        // acknowledged counter, since counters are the odd numbers from 1 up.
        const std::int64_t counter = std::atoll(jsonField(data.body, "value").c_str());
        // Finding more than was acknowledged is fine, because the kill can come between storing a
        // write and answering it. With 40 acknowledged and 42 sent, both 40 and 42 pass, while 38
        // counts as lost. A failed read counts as lost too.
        if ((w.ackedValue >= 0 && value < w.ackedValue) ||
            (w.ackedCounter >= 0 && counter < w.ackedCounter) || own.status != 200 ||
            data.status != 200) {
            ++missing;
            std::cout << "LOST: " << w.customId << " acknowledged value " << w.ackedValue
                      << " and counter " << w.ackedCounter << ", found " << value << " and "
                      << counter << '\n';
        }
        // Writes sent but not acknowledged may or may not be there; go on from what is.
        w.next = std::max<std::int64_t>({w.next, value + 1, counter + 1});
    }
    return missing;
}

}  // namespace

int crashScenario(const std::string& binary, int cycles) {
    local::TemporaryDirectory dir("sprintline-crash");
    // The same database path serves every cycle, so each server opens what the killed one left.
    // The limits are set very high because a writer gives up at its first reply other than 200.
    const std::vector<std::string> args = {"--db",
                                           "sqlite:" + dir.path() + "/crash.db",
                                           "--rate",
                                           "1000000:1000000",
                                           "--login-rate",
                                           "1000000:1000000",
                                           "--address-login-rate",
                                           "1000000:1000000"};
    std::vector<Writer> writers(kWriters);
    for (int i = 0; i < kWriters; ++i) {
        writers[i].customId = "crash-writer-" + std::to_string(i);
    }
    // A fixed seed gives the same series of kill delays in each run.
    std::mt19937 random(2026);
    int lostWrites = 0;
    long acknowledged = 0;
    // One more start than kills, so that the last kill is checked too: 3 cycles make 4 starts and
    // 3 kills. The first check runs before anything was acknowledged.
    for (int cycle = 0; cycle <= cycles; ++cycle) {
        ServedProcess server;
        if (std::string error = server.start(binary, args, dir.path() + "/server.log");
            !error.empty()) {
            std::cerr << "sprintline-backend-load: cycle " << cycle << ": " << error << '\n';
            return 1;
        }
        // Must run before the writers start, as it logs in as them and moves their `next` on.
        lostWrites += lost(server.port(), writers);
        if (cycle == cycles) {
            break;
        }
        std::atomic<bool> stop{false};
        std::atomic<long> acks{0};
        std::vector<std::thread> threads;
        for (Writer& w : writers) {
            // The thread refers to its element of `writers`, which keeps its size, so the
            // reference stays valid. The port is copied.
            threads.emplace_back([&, port = server.port()] {
                local::HttpConnection c(port);
                const auto [id, ticket] = login(c, w.customId);
                while (!stop && !ticket.empty()) {
                    // The number is used up before the answer is known, so one whose fate is
                    // unclear is not sent again by this loop.
                    const std::int64_t n = w.next++;
                    // Even numbers go to the statistic and odd ones to the player data, so both
                    // kinds of write are under way when the kill comes.
                    const bool statistic = n % 2 == 0;
                    const std::string body =
                        statistic ? "{\"statistics\":[{\"name\":\"100m\",\"value\":" +
                                        std::to_string(kBase + n) + "}]}"
                                  : "{\"data\":{\"counter\":\"" + std::to_string(n) + "\"}}";
                    const auto reply = c.request(
                        "POST", statistic ? "/v1/statistics/update" : "/v1/player-data/write", body,
                        ticket);
                    // Leaves the acknowledged number as it was and ends this writer until the next
                    // cycle.
                    if (reply.status != 200) {
                        break;
                    }
                    (statistic ? w.ackedValue : w.ackedCounter) = n;
                    acks++;
                }
            });
        }
        // Lets the writers run for 20 to 199 ms, so the kill falls at varying points of their
        // work.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 180));
        // SIGKILL can't be caught, so the server gets no chance to flush or close anything. `stop`
        // is set only afterwards, which keeps the writers sending up to the kill.
        server.process().signal(SIGKILL);
        // Reaps the killed server before the next cycle starts another on the same database.
        server.process().wait(std::chrono::seconds(10));
        stop = true;
        // The next call of `lost` reads the writers without a lock, so all their threads must have
        // ended.
        for (std::thread& thread : threads) {
            thread.join();
        }
        acknowledged += acks;
    }
    std::cout << cycles << " kill -9 cycles during writes: " << acknowledged
              << " writes acknowledged, " << lostWrites << " acknowledged writes lost\n";
    return lostWrites == 0 ? 0 : 1;
}

}  // namespace load
