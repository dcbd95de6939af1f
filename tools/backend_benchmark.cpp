// sprintline-backend-bench: read throughput and latency of the game-backend service.
//
//   sprintline-backend-bench [--sizes 100000,1000000] [--index-sizes 100000,1000000,10000000]
//                            [--clients 8] [--requests 4000]
//
// For each board size: seeds a board through the storage's bulk path (timed), starts the
// service over it on loopback, and has --clients threads each send --requests calls of each
// kind over keep-alive HTTP: around-player (max 1, as the game asks), around-player (max 10)
// and a page of 10 at a random start. Prints requests per second and the median and 99th
// percentile latency per kind. Then, for each --index-sizes, the cost of the rank index alone
// (no HTTP, no storage), so that its growth with the board shows without the fixed costs
// around it. Run it from a release build.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "backend/protocol/Routes.h"
#include "backend/server/BoardSeeder.h"
#include "backend/server/EmbeddedServer.h"
#include "backend/server/RankIndex.h"
#include "backend/server/SqliteStorage.h"

namespace {

using nlohmann::json;
using Steady = std::chrono::steady_clock;

constexpr const char* kBoard = "100m";
/// Account ids sampled from the board for the around-player calls.
constexpr int kSampledPages = 200;

struct Options {
    std::vector<std::int64_t> sizes{100000, 1000000};
    std::vector<std::int64_t> indexSizes{100000, 1000000, 10000000};
    int clients = 8;
    int requests = 4000;
};

double seconds(Steady::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Sample {
    std::vector<double> latenciesMs;
    double wallSeconds = 0;
    int errors = 0;
};

void report(const std::string& what, Sample& sample) {
    std::sort(sample.latenciesMs.begin(), sample.latenciesMs.end());
    const auto at = [&](double q) {
        return sample.latenciesMs[static_cast<std::size_t>(q * (sample.latenciesMs.size() - 1))];
    };
    std::cout << "  " << std::left << std::setw(22) << what << std::right << std::fixed
              << std::setprecision(0) << std::setw(9)
              << sample.latenciesMs.size() / sample.wallSeconds << " req/s   median "
              << std::setprecision(3) << std::setw(7) << at(0.5) << " ms   p99 " << std::setw(7)
              << at(0.99) << " ms" << (sample.errors ? "   ERRORS: " : "")
              << (sample.errors ? std::to_string(sample.errors) : "") << '\n';
}

/// `clients` threads, each on its own keep-alive connection, each sending `requests` bodies
/// made by `body(thread, i)` to `path`.
template <class Body>
Sample run(const std::string& url, const std::string& ticket, const char* path, int clients,
           int requests, Body body) {
    std::vector<std::vector<double>> latencies(clients);
    std::vector<int> errors(clients, 0);
    std::vector<std::thread> threads;
    const auto began = Steady::now();
    for (int t = 0; t < clients; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client(url);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            const httplib::Headers headers{{backend::routes::kTicketHeader, ticket}};
            latencies[t].reserve(requests);
            for (int i = 0; i < requests; ++i) {
                const std::string request = body(t, i);
                const auto start = Steady::now();
                const auto result = client.Post(path, headers, request, "application/json");
                latencies[t].push_back(seconds(Steady::now() - start) * 1000.0);
                if (!result || result->status != 200) {
                    ++errors[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    Sample sample;
    sample.wallSeconds = seconds(Steady::now() - began);
    for (int t = 0; t < clients; ++t) {
        sample.latenciesMs.insert(sample.latenciesMs.end(), latencies[t].begin(),
                                  latencies[t].end());
        sample.errors += errors[t];
    }
    return sample;
}

/// A fresh temporary directory, removed with everything in it on every way out.
struct TemporaryDirectory {
    TemporaryDirectory()
        : path((std::filesystem::temp_directory_path() / "sprintline-bench-XXXXXX").string()) {
        created = mkdtemp(path.data()) != nullptr;
    }
    ~TemporaryDirectory() {
        if (created) {
            std::filesystem::remove_all(path);
        }
    }
    std::string path;
    bool created = false;
};

bool benchmarkService(std::int64_t size, const Options& options) {
    const TemporaryDirectory dir;
    if (!dir.created) {
        return false;
    }
    const std::string path = (std::filesystem::path(dir.path) / "bench.db").string();
    const auto quiet = [](std::string_view line) { std::cerr << line << '\n'; };
    {
        auto storage = backend::SqliteStorage::open(path, quiet);
        if (!storage) {
            return false;
        }
        const auto began = Steady::now();
        if (!backend::seedBoard(*storage.value(), {kBoard, size, 7})) {
            return false;
        }
        std::cout << "board of " << size << " entries: seeded in " << std::setprecision(2)
                  << std::fixed << seconds(Steady::now() - began) << " s";
    }
    backend::EmbeddedServerSettings settings;
    settings.databasePath = path;
    settings.threads = options.clients;
    // The benchmark measures reads, not the limiter: one session sends every call.
    settings.rateLimit = {1e12, 1e12};
    const auto loadBegan = Steady::now();
    auto server = backend::EmbeddedServer::start(settings);
    if (!server) {
        std::cerr << server.error().report() << '\n';
        return false;
    }
    std::cout << ", service started (index loaded) in " << seconds(Steady::now() - loadBegan)
              << " s\n";
    const std::string url = server.value()->url();

    httplib::Client client(url);
    const auto login =
        client.Post(backend::routes::kLogin, R"({"customId": "bench"})", "application/json");
    if (!login || login->status != 200) {
        return false;
    }
    const std::string ticket = json::parse(login->body)["ticket"];
    const httplib::Headers headers{{backend::routes::kTicketHeader, ticket}};

    // Account ids from every part of the board, for the around-player calls.
    std::mt19937 random(42);
    std::vector<std::string> accounts;
    for (int i = 0; i < kSampledPages; ++i) {
        const json request = {
            {"statistic", kBoard}, {"start", random() % (size - 100)}, {"max", 100}};
        const auto page =
            client.Post(backend::routes::kLeaderboard, headers, request.dump(), "application/json");
        if (!page || page->status != 200) {
            return false;
        }
        const json reply = json::parse(page->body);
        for (const json& entry : reply["entries"]) {
            accounts.push_back(entry["accountId"]);
        }
    }

    const auto around = [&](std::int64_t max) {
        return [&, max](int t, int i) {
            const std::string& id =
                accounts[(static_cast<std::size_t>(t) * 7919 + i * 104729) % accounts.size()];
            return json({{"accountId", id}, {"statistic", kBoard}, {"max", max}}).dump();
        };
    };
    const auto page = [&](int t, int i) {
        const std::int64_t start = (static_cast<std::int64_t>(t) * 1000003 + i * 7368787) % size;
        return json({{"statistic", kBoard}, {"start", start}, {"max", 10}}).dump();
    };
    Sample aroundOne = run(url, ticket, backend::routes::kLeaderboardAround, options.clients,
                           options.requests, around(1));
    Sample aroundTen = run(url, ticket, backend::routes::kLeaderboardAround, options.clients,
                           options.requests, around(10));
    Sample pageTen =
        run(url, ticket, backend::routes::kLeaderboard, options.clients, options.requests, page);
    report("around-player, max 1", aroundOne);
    report("around-player, max 10", aroundTen);
    report("page of 10", pageTen);
    server.value()->stop();
    return aroundOne.errors + aroundTen.errors + pageTen.errors == 0;
}

/// The rank index alone: position and a 10-entry window, averaged over many random accounts.
void benchmarkIndex(std::int64_t size) {
    backend::RankIndex index;
    std::mt19937 random(7);
    for (std::int64_t i = 0; i < size; ++i) {
        index.set({i + 1, -static_cast<std::int32_t>(95000 + random() % 100000), i + 1});
    }
    constexpr int kLookups = 1000000;
    std::int64_t checksum = 0;
    const auto began = Steady::now();
    for (int i = 0; i < kLookups; ++i) {
        const backend::AccountKey account = static_cast<backend::AccountKey>(random() % size) + 1;
        const std::int64_t position = *index.position(account);
        checksum += index.range(std::max<std::int64_t>(0, position - 4), 10).size();
    }
    const double ns = seconds(Steady::now() - began) * 1e9 / kLookups;
    std::cout << "rank index of " << size << " entries alone: position and window of 10 in "
              << std::setprecision(0) << ns << " ns per call (" << checksum << " entries read)\n";
}

std::vector<std::int64_t> parseSizes(const std::string& text) {
    std::vector<std::int64_t> sizes;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');) {
        sizes.push_back(std::atoll(item.c_str()));
    }
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--sizes") {
            options.sizes = parseSizes(argv[i + 1]);
        } else if (flag == "--index-sizes") {
            options.indexSizes = parseSizes(argv[i + 1]);
        } else if (flag == "--clients") {
            options.clients = std::atoi(argv[i + 1]);
        } else if (flag == "--requests") {
            options.requests = std::atoi(argv[i + 1]);
        } else {
            std::cerr << "usage: sprintline-backend-bench [--sizes N,N] [--index-sizes N,N] "
                         "[--clients N] [--requests N]\n";
            return 2;
        }
    }
    if (options.clients < 1 || options.requests < 1 ||
        std::any_of(options.sizes.begin(), options.sizes.end(),
                    [](std::int64_t n) { return n < 1000; }) ||
        std::any_of(options.indexSizes.begin(), options.indexSizes.end(),
                    [](std::int64_t n) { return n < 1; })) {
        std::cerr << "sprintline-backend-bench: sizes of at least 1000, positive counts\n";
        return 2;
    }
    std::cout << options.clients << " concurrent clients, " << options.requests
              << " requests each per kind\n";
    bool ok = true;
    for (const std::int64_t size : options.sizes) {
        ok = benchmarkService(size, options) && ok;
    }
    for (const std::int64_t size : options.indexSizes) {
        benchmarkIndex(size);
    }
    return ok ? 0 : 1;
}
