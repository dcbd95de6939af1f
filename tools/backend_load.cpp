// sprintline-backend-load: a bounded load test of the game-backend service on loopback.
//
//   sprintline-backend-load [--clients N] [--calls N] [--timeout SECONDS]
//   sprintline-backend-load --scenario abuse|active|crash [--server-binary PATH]
//                           [--clients N] [--seconds S] [--cycles N]
//
// Without --scenario: starts the service in-process over a temporary SQLite file, then N
// clients (the game's own client package, each on its own thread and session) make a fixed
// number of calls each, mixing score updates on shared boards, page reads and around-player
// reads. It fails (exit status 1) on any error reply, on a reply that breaks board order, or
// when the final boards differ from the best values each client sent. It stops by itself
// after the calls or the timeout, whichever comes first.
//
// The scenarios run `sprintline-server serve` as a child process on 127.0.0.1 (the binary
// next to this one unless --server-binary says otherwise) and print their figures:
//   abuse   1000 idle and 16 slow-header connections with normal calls beside them, a
//           chunked 1 GiB body, a 64 MiB Content-Length, a login flood, a data hoarder, a
//           zero time and odd display names;
//   active  --clients (1000) players for --seconds (30): latency percentiles, errors, the
//           server's RSS and threads;
//   crash   --cycles (500) kill -9 of the server while 8 writers write; afterwards every
//           acknowledged write must be there;
//   verified --ghost FILE --event EVENT: --clients (16) players sending that run with its
//           time for --seconds (30) to a service racing every run again on --verify-threads
//           (half the cores): verified submissions a second, and board reads meanwhile.
// Every loop is bounded in count and time, and all traffic stays on loopback.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend/client/BackendClient.h"
#include "backend/server/EmbeddedServer.h"
#include "game/core/GhostText.h"
#include "game/core/RacerFields.h"
#include "game/flow/GhostFiles.h"
#include "game/online/ScoreEncoding.h"
#include "tools/load/LoadSupport.h"

namespace {

using namespace backend;
using Steady = std::chrono::steady_clock;

constexpr const char* kBoards[] = {"100m", "200m", "Total Score"};
constexpr std::int64_t kPageSize = 10;

struct Options {
    int clients = 64;
    int calls = 80;
    int timeoutSeconds = 120;
    std::string scenario;
    std::string serverBinary;
    int seconds = 30;
    int cycles = 500;
    bool clientsGiven = false;
    std::string ghostFile;
    std::string event;
    int verifyThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 2));
};

/// The run of a ghost file as its player sends it: on the event's board with its best.
std::optional<load::VerifiedRun> verifiedRun(const std::string& file, const std::string& event) {
    const game::Decoded<std::string> text = game::readGhostFile(file);
    if (!text) {
        std::cerr << "sprintline-backend-load: " << text.reason() << '\n';
        return std::nullopt;
    }
    const game::Decoded<game::GhostTextParts> parts = game::splitGhostText(*text);
    const game::Decoded<game::RacerFields> racer =
        parts ? game::decodeRacerFields(parts->racerData)
              : game::Decoded<game::RacerFields>::refused("");
    for (game::RaceEvent e : game::RaceVocabulary::GetAllRaceEventsArray()) {
        if (racer && game::RaceVocabulary::RaceEventToString(e) == event) {
            const float best = racer->personalBests[static_cast<std::size_t>(e)];
            return load::VerifiedRun{event, game::ScoreEncoding::encodeTime(best), *text};
        }
    }
    std::cerr << "sprintline-backend-load: " << file << " is not a ghost of " << event << '\n';
    return std::nullopt;
}

/// sprintline-server beside this program.
std::string besideThisProgram() {
    std::error_code ignored;
    return (std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() /
            "sprintline-server")
        .string();
}

/// Everything the clients saw that was wrong; shared by all threads.
struct Findings {
    std::mutex mutex;
    std::vector<std::string> problems;
    std::atomic<long> calls{0};

    void problem(const std::string& text) {
        std::lock_guard lock(mutex);
        if (problems.size() < 20) {
            problems.push_back(text);
        }
    }
};

/// Makes one call and drains the client until its handler ran, as the game does per frame.
template <class Call>
bool await(BackendClient& client, Steady::time_point deadline, Findings& findings,
           const std::string& what, Call&& call) {
    bool done = false;
    call(
        [&](const ApiError& error) {
            findings.problem(what + ": " + error.report());
            done = true;
        },
        done);
    while (!done && Steady::now() < deadline) {
        client.deliverReplies();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    findings.calls++;
    if (!done) {
        findings.problem(what + ": no reply before the timeout");
    }
    return done;
}

void checkOrder(const LeaderboardReply& reply, std::int64_t firstPosition, Findings& findings) {
    for (std::size_t i = 0; i < reply.entries.size(); ++i) {
        if (reply.entries[i].position != firstPosition + static_cast<std::int64_t>(i) ||
            (i > 0 && reply.entries[i].value > reply.entries[i - 1].value)) {
            findings.problem("a page out of board order at position " +
                             std::to_string(reply.entries[i].position));
        }
    }
}

/// One simulated player; returns its best value per board.
std::map<std::string, std::int32_t> runClient(const std::string& url, int index, int calls,
                                              Steady::time_point deadline, Findings& findings,
                                              std::string& accountId) {
    BackendClient client(ClientSettings{url});
    std::map<std::string, std::int32_t> best;
    // mt19937's output is fixed by the standard and only reduced by modulo here, so a run
    // sends the same values every time.
    std::mt19937 random(static_cast<std::uint32_t>(1000 + index));
    const bool loggedIn =
        await(client, deadline, findings, "login", [&](const FailureHandler& fail, bool& done) {
            client.login(
                {"load-" + std::to_string(index), true}, [&](const LoginReply&) { done = true; },
                fail);
        });
    if (!loggedIn || !client.hasSession()) {
        return best;
    }
    accountId = client.accountId();
    for (int call = 0; call < calls && Steady::now() < deadline; ++call) {
        const std::string board = kBoards[random() % std::size(kBoards)];
        const unsigned kind = random() % 10;
        if (kind < 4) {
            const auto value = -static_cast<std::int32_t>(95000 + random() % 20000);
            await(client, deadline, findings, "update",
                  [&](const FailureHandler& fail, bool& done) {
                      client.updateStatistics(
                          {{{board, value}}}, [&](const EmptyReply&) { done = true; }, fail);
                  });
            const auto it = best.find(board);
            if (it == best.end() || value > it->second) {
                best[board] = value;
            }
        } else if (kind < 7) {
            const std::int64_t start = random() % 70;
            await(client, deadline, findings, "page", [&](const FailureHandler& fail, bool& done) {
                client.leaderboard(
                    {board, start, kPageSize},
                    [&](const LeaderboardReply& reply) {
                        checkOrder(reply, start, findings);
                        done = true;
                    },
                    fail);
            });
        } else {
            await(
                client, deadline, findings, "around", [&](const FailureHandler& fail, bool& done) {
                    client.leaderboardAround(
                        {accountId, board, 5},
                        [&](const LeaderboardReply& reply) {
                            if (reply.entries.empty() || reply.entries[0].accountId != accountId) {
                                findings.problem("around-player did not start with the player");
                            }
                            done = true;
                        },
                        fail);
                });
        }
    }
    return best;
}

/// Reads a whole board with one session and compares it with what the clients sent.
void verifyBoards(const std::string& url,
                  const std::vector<std::map<std::string, std::int32_t>>& sent,
                  const std::vector<std::string>& accounts, Steady::time_point deadline,
                  Findings& findings) {
    BackendClient client(ClientSettings{url});
    await(client, deadline, findings, "verifier login",
          [&](const FailureHandler& fail, bool& done) {
              client.login(
                  {"load-verifier", true}, [&](const LoginReply&) { done = true; }, fail);
          });
    for (const char* board : kBoards) {
        std::multiset<std::pair<std::string, std::int32_t>> expected;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            if (const auto it = sent[i].find(board); it != sent[i].end()) {
                expected.insert({accounts[i], it->second});
            }
        }
        std::multiset<std::pair<std::string, std::int32_t>> actual;
        for (std::int64_t start = 0;; start += 100) {
            std::size_t received = 0;
            await(client, deadline, findings, "verify",
                  [&](const FailureHandler& fail, bool& done) {
                      client.leaderboard(
                          {board, start, 100},
                          [&](const LeaderboardReply& reply) {
                              checkOrder(reply, start, findings);
                              for (const BoardEntry& e : reply.entries) {
                                  actual.insert({e.accountId, e.value});
                              }
                              received = reply.entries.size();
                              done = true;
                          },
                          fail);
                  });
            if (received < 100) {
                break;
            }
        }
        if (actual != expected) {
            findings.problem(std::string("board ") + board + " holds " +
                             std::to_string(actual.size()) + " entries that differ from the " +
                             std::to_string(expected.size()) + " best values sent");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (flag == "--clients") {
            options.clients = value;
            options.clientsGiven = true;
        } else if (flag == "--scenario") {
            options.scenario = argv[i + 1];
        } else if (flag == "--server-binary") {
            options.serverBinary = argv[i + 1];
        } else if (flag == "--seconds") {
            options.seconds = value;
        } else if (flag == "--cycles") {
            options.cycles = value;
        } else if (flag == "--calls") {
            options.calls = value;
        } else if (flag == "--timeout") {
            options.timeoutSeconds = value;
        } else if (flag == "--ghost") {
            options.ghostFile = argv[i + 1];
        } else if (flag == "--event") {
            options.event = argv[i + 1];
        } else if (flag == "--verify-threads") {
            options.verifyThreads = value;
        } else {
            std::cerr << "usage: sprintline-backend-load [--clients N] [--calls N] "
                         "[--timeout SECONDS]\n"
                         "       sprintline-backend-load --scenario abuse|active|crash "
                         "[--server-binary PATH] [--clients N] [--seconds S] [--cycles N]\n"
                         "       sprintline-backend-load --scenario verified --ghost FILE "
                         "--event EVENT [--clients N] [--seconds S] [--verify-threads N]\n";
            return 2;
        }
    }
    if (!options.scenario.empty()) {
        const std::string binary =
            options.serverBinary.empty() ? besideThisProgram() : options.serverBinary;
        if (options.scenario == "abuse") {
            return load::abuseScenario(binary);
        }
        if (options.scenario == "active" && options.seconds > 0 && options.seconds <= 600) {
            return load::activeScenario(binary, options.clientsGiven ? options.clients : 1000,
                                        options.seconds);
        }
        if (options.scenario == "crash" && options.cycles > 0 && options.cycles <= 10000) {
            return load::crashScenario(binary, options.cycles);
        }
        if (options.scenario == "verified" && options.seconds > 0 && options.seconds <= 600 &&
            options.verifyThreads > 0) {
            const std::optional<load::VerifiedRun> run =
                verifiedRun(options.ghostFile, options.event);
            return run ? load::verifiedScenario(binary, *run,
                                                options.clientsGiven ? options.clients : 16,
                                                options.seconds, options.verifyThreads)
                       : 2;
        }
        std::cerr << "sprintline-backend-load: unknown scenario or count out of range\n";
        return 2;
    }
    if (options.clients < 1 || options.calls < 1 || options.timeoutSeconds < 1) {
        std::cerr << "sprintline-backend-load: every count must be positive\n";
        return 2;
    }

    std::string dir = (std::filesystem::temp_directory_path() / "sprintline-load-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::cerr << "sprintline-backend-load: cannot make a temporary directory\n";
        return 1;
    }
    int status = 1;
    {
        EmbeddedServerSettings settings;
        settings.databasePath = (std::filesystem::path(dir) / "load.db").string();
        // Every client logs in from 127.0.0.1.
        settings.addressLoginRateLimit = {1e6, 1e6};
        auto server = EmbeddedServer::start(std::move(settings));
        if (!server) {
            std::cerr << "sprintline-backend-load: " << server.error().report() << '\n';
            std::filesystem::remove_all(dir);
            return 1;
        }
        const std::string url = server.value()->url();
        const auto began = Steady::now();
        const auto deadline = began + std::chrono::seconds(options.timeoutSeconds);

        Findings findings;
        std::vector<std::map<std::string, std::int32_t>> sent(options.clients);
        std::vector<std::string> accounts(options.clients);
        std::vector<std::thread> threads;
        for (int i = 0; i < options.clients; ++i) {
            threads.emplace_back([&, i] {
                sent[i] = runClient(url, i, options.calls, deadline, findings, accounts[i]);
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        const double seconds = std::chrono::duration<double>(Steady::now() - began).count();
        verifyBoards(url, sent, accounts, deadline, findings);

        std::cout << options.clients << " clients, " << findings.calls << " calls in " << seconds
                  << " s (" << static_cast<long>(findings.calls / seconds) << " calls/s)\n";
        for (const std::string& problem : findings.problems) {
            std::cout << "PROBLEM: " << problem << '\n';
        }
        status = findings.problems.empty() ? 0 : 1;
        std::cout << (status == 0 ? "no errors, no lost updates\n" : "FAILED\n");
    }
    std::filesystem::remove_all(dir);
    return status;
}
