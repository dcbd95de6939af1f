/*
 * Runs an HTTP server on a loopback port, in a thread of its own, and sends the calls of its POST
 * routes through one shared handler. Under one mutex the handler counts the call and keeps its
 * body, then answers from the first source that applies: a status set for the path, a raw body set
 * for it, or a reply built from the boards, player data and titles. The setters and the readers of
 * past calls take the same mutex, so a test can change answers or look at calls while the game is
 * running. `account` is a plain member outside that locking, so a test sets it before the game
 * logs in.
 */
#pragma once

// A service on loopback that answers what a test sets, however wrong: boards, players' data,
// title data and raw reply bodies. It stands in for a service the game does not control (a
// hostile one, or one whose boards are too large to fill for a test). Header-only.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "backend/protocol/Routes.h"

namespace online_test {

class FakeService {
  public:
    using json = nlohmann::json;

    /// The account the service logs everyone in as.
    std::string account = "ABCDEF0123456789";

    // Returns once the server is running, so a game can be pointed at url() straight away.
    FakeService() {
        // A kept-alive connection occupies a worker, so several are needed to serve parallel
        // connections. The server takes ownership of the pool.
        server_.new_task_queue = [] { return new httplib::ThreadPool(8); };
        const auto answer = [this](const std::string& path, const httplib::Request& request,
                                   httplib::Response& response) {
            // Held until the answer is complete, because reply() reads the maps without locking.
            // The mutex is not recursive: calling a setter from in here would deadlock.
            std::lock_guard lock(mutex_);
            ++calls_[path];
            bodies_[path].push_back(request.body);
            // A status wins over a raw body when both are set for a path. The call has been
            // counted and its body kept by now, so failed calls show up in calls() and requests()
            // too.
            if (const auto status = status_.find(path); status != status_.end()) {
                response.status = status->second;
                response.set_content(R"({"error":{"code":"storage_failure","message":"fake"}})",
                                     "application/json");
                return;
            }
            if (const auto raw = raw_.find(path); raw != raw_.end()) {
                response.set_content(raw->second, "application/json");
                return;
            }
            // The last argument turns parse exceptions off: a body that is not JSON becomes a
            // discarded value.
            const json body = json::parse(request.body, nullptr, false);
            response.set_content(reply(path, body).dump(), "application/json");
        };
        for (const char* path :
             {backend::routes::kLogin, backend::routes::kDisplayName, backend::routes::kTitleData,
              backend::routes::kPlayerDataRead, backend::routes::kPlayerDataWrite,
              backend::routes::kStatisticsUpdate, backend::routes::kLeaderboard,
              backend::routes::kLeaderboardAround}) {
            // `answer` is copied into each handler because the local one ends with the
            // constructor, while the handlers live as long as the server.
            server_.Post(
                path, [answer, path](const httplib::Request& request, httplib::Response& response) {
                    answer(path, request, response);
                });
        }
        // The time route bypasses the shared handler: it is not counted, and setStatus and setRaw
        // do not reach it. The instant is fixed, so runs do not depend on the real date.
        server_.Get(
            backend::routes::kTime, [](const httplib::Request&, httplib::Response& response) {
                response.set_content(R"({"time":"2026-03-14T12:00:00Z"})", "application/json");
            });
        // Binding comes before the thread starts, so port_ is written before anyone can read it.
        // listen_after_bind() blocks until stop(), hence the thread.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The destructor relies on this wait as well: stop() has no effect on a server that is not
        // yet running, and join() would then hang.
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~FakeService() {
        server_.stop();
        thread_.join();
    }
    // The handlers and the thread hold `this`, so the object has to stay where it was built.
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    /// The entries of `statistic` in board order, as JSON objects (any fields, any types).
    void setBoard(const std::string& statistic, std::vector<json> entries) {
        std::lock_guard lock(mutex_);
        // Paging goes by place in this vector, not by the entries' own `position`, so the two may
        // disagree if a test wants that.
        boards_[statistic] = std::move(entries);
    }
    /// An entry of the usual shape, at `position`.
    static json entry(const std::string& id, std::int64_t position, std::int32_t value,
                      const std::string& name = "Runner") {
        // Times go in negated, so that a faster run has the higher value: -100000 is 10.0 s.
        return {{"accountId", id}, {"displayName", name}, {"position", position}, {"value", value}};
    }
    /// The around-player answer on `statistic` for an account that has no entry on the board
    /// set (the logged-in player's).
    void setOwnEntry(const std::string& statistic, json entry) {
        std::lock_guard lock(mutex_);
        own_[statistic] = std::move(entry);
    }
    void setPlayerData(const std::string& id, std::map<std::string, std::string> data) {
        std::lock_guard lock(mutex_);
        // Replaces all of the account's keys; nothing is merged with an earlier call.
        data_[id] = std::move(data);
    }
    void setTitle(const std::string& key, const std::string& value) {
        std::lock_guard lock(mutex_);
        title_[key] = value;
    }
    /// Every call to `path` gets `body` as it is.
    void setRaw(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        raw_[path] = std::move(body);
    }
    /// Every call to `path` fails with `status`.
    void setStatus(const std::string& path, int status) {
        std::lock_guard lock(mutex_);
        // Nothing takes a status back, so a test that needs good answers again builds a new
        // service.
        status_[path] = status;
    }
    /// The bodies of the calls to `path`, oldest first.
    std::vector<json> requests(const std::string& path) const {
        std::lock_guard lock(mutex_);
        std::vector<json> out;
        if (const auto found = bodies_.find(path); found != bodies_.end()) {
            for (const std::string& body : found->second) {
                // A body that is not JSON still takes its place as a discarded value, so the size
                // equals calls(path).
                out.push_back(json::parse(body, nullptr, false));
            }
        }
        return out;
    }
    int calls(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto it = calls_.find(path);
        return it == calls_.end() ? 0 : it->second;
    }

  private:
    // The caller holds mutex_. Fields are read with value(), which needs `body` to be an object.
    json reply(const std::string& path, const json& body) const {
        using namespace backend::routes;
        if (path == kLogin) {
            return {{"accountId", account}, {"ticket", std::string(64, 'a')}};
        }
        if (path == kDisplayName) {
            return {{"displayName", body.value("displayName", "")}};
        }
        if (path == kTitleData) {
            return {{"data", title_}};
        }
        if (path == kPlayerDataRead) {
            json out = json::object();
            const auto found = data_.find(body.value("accountId", ""));
            if (found != data_.end()) {
                for (const auto& [key, value] : found->second) {
                    // A request without `keys` gets all the account's data. Keys the account lacks
                    // are left out, not reported.
                    const bool wanted = !body.contains("keys") ||
                                        std::find(body["keys"].begin(), body["keys"].end(), key) !=
                                            body["keys"].end();
                    if (wanted) {
                        out[key] = {{"value", value}};
                    }
                }
            }
            return {{"data", out}};
        }
        if (path == kLeaderboard) {
            json entries = json::array();
            const auto found = boards_.find(body.value("statistic", ""));
            const std::int64_t start = body.value("start", 0);
            const std::int64_t max = body.value("max", 10);
            if (found != boards_.end()) {
                // Stops at the end of the page or of the board: start 3 and max 7 on a board of
                // five give entries 3 and 4, and a start past the end gives an empty list.
                for (std::int64_t i = start;
                     i < start + max && i < static_cast<std::int64_t>(found->second.size()); ++i) {
                    entries.push_back(found->second[static_cast<std::size_t>(i)]);
                }
            }
            return {{"entries", entries}};
        }
        if (path == kLeaderboardAround) {
            // The account's entry on the board, else the one set for the logged-in player.
            const std::string statistic = body.value("statistic", "");
            if (const auto board = boards_.find(statistic); board != boards_.end()) {
                for (const json& entry : board->second) {
                    // Entries may be of any type, and value() throws on one that is not an object.
                    // Ids are compared exactly, so one that differs in case is not found here and
                    // the answer comes from own_.
                    if (entry.is_object() &&
                        entry.value("accountId", json()) == body["accountId"]) {
                        return {{"entries", json::array({entry})}};
                    }
                }
            }
            const auto found = own_.find(statistic);
            return {
                {"entries", found == own_.end() ? json::array() : json::array({found->second})}};
        }
        // Writes and statistics updates end here: they are acknowledged but not stored, and a test
        // sees them through requests().
        return json::object();
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Mutable so that the const readers can lock it; it guards the maps below.
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<json>> boards_;
    std::map<std::string, json> own_;
    std::map<std::string, std::map<std::string, std::string>> data_;
    std::map<std::string, std::string> title_;
    std::map<std::string, std::string> raw_;
    std::map<std::string, int> status_;
    std::map<std::string, int> calls_;
    std::map<std::string, std::vector<std::string>> bodies_;
};

}  // namespace online_test
