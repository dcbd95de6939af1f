#pragma once

// Services on loopback for the online tests: the real one as a separate sprintline-server
// process, a proxy in front of a real one that can hold or refuse chosen calls, and a raw
// HTTP reader that checks what a service holds. Header-only, shared by the online and the
// app tests.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "backend/protocol/Routes.h"
#include "tests/support/SilentSocket.h"

extern char** environ;

namespace online_test {

using nlohmann::json;
using namespace std::chrono_literals;

inline constexpr const char* kOperatorToken = "online-test-operator-token";

/// A board as (account id, value) in board order.
using Board = std::vector<std::pair<std::string, std::int32_t>>;

/// Raw calls to a service, as any HTTP client sees it; for checking what it holds.
class ServiceReader {
  public:
    struct Player {
        std::string id;
        std::string ticket;
    };

    explicit ServiceReader(std::string url) : url_(std::move(url)) {}

    json post(const std::string& path, const json& body, const std::string& ticket = "",
              const std::string& token = "") const {
        httplib::Client client(url_);
        httplib::Headers headers;
        if (!ticket.empty()) {
            headers.emplace(backend::routes::kTicketHeader, ticket);
        }
        if (!token.empty()) {
            headers.emplace(backend::routes::kOperatorTokenHeader, token);
        }
        const httplib::Result result = client.Post(path, headers, body.dump(), "application/json");
        if (!result) {
            ADD_FAILURE() << "no reply from " << url_ << path;
            return json();
        }
        json reply = json::parse(result->body, nullptr, false);
        if (result->status != 200) {
            ADD_FAILURE() << path << ": " << result->status << " " << result->body;
        }
        return reply;
    }
    /// Logs in (creating the account) and, when given, sets the display name.
    Player login(const std::string& customId, const std::string& displayName = "") const {
        const json reply =
            post(backend::routes::kLogin, {{"customId", customId}, {"create", true}});
        Player player{reply.value("accountId", ""), reply.value("ticket", "")};
        if (!displayName.empty()) {
            post(backend::routes::kDisplayName, {{"displayName", displayName}}, player.ticket);
        }
        return player;
    }
    /// Sends a value; on a board of race times, with the run it comes from (the board's ghost).
    void submit(const Player& player, const std::string& statistic, std::int32_t value,
                const std::optional<std::string>& run = std::nullopt) const {
        json update{{"name", statistic}, {"value", value}};
        if (run) {
            update["run"] = *run;
        }
        post(backend::routes::kStatisticsUpdate, {{"statistics", json::array({update})}},
             player.ticket);
    }
    void writeData(const Player& player, const json& data) const {
        post(backend::routes::kPlayerDataWrite, {{"data", data}, {"permission", "public"}},
             player.ticket);
    }
    void setTitle(const std::string& key, const std::string& value) const {
        post(backend::routes::kAdminTitleDataSet, {{"key", key}, {"value", value}}, "",
             kOperatorToken);
    }
    json titleData() const {
        return post(backend::routes::kTitleData, json::object(), reader().ticket)["data"];
    }
    /// (account id, value) in board order, the first 100.
    Board board(const std::string& statistic) const {
        const json reply =
            post(backend::routes::kLeaderboard,
                 {{"statistic", statistic}, {"start", 0}, {"max", 100}}, reader().ticket);
        Board entries;
        for (const json& entry : reply["entries"]) {
            entries.emplace_back(entry["accountId"], entry["value"]);
        }
        return entries;
    }
    /// Every key of the account's data with its value.
    std::map<std::string, std::string> playerData(const std::string& accountId) const {
        const json reply =
            post(backend::routes::kPlayerDataRead, {{"accountId", accountId}}, reader().ticket);
        std::map<std::string, std::string> data;
        for (const auto& [key, record] : reply["data"].items()) {
            data[key] = record.value("value", "");
        }
        return data;
    }

  private:
    // A fresh session for every read, so that a test that moves the clock far never reads
    // with an expired ticket.
    Player reader() const { return login("online-test-reader"); }

    std::string url_;
};

/// sprintline-server (the program at `program`) serving as its own process on an ephemeral
/// loopback port, with the operator token; stopped (SIGTERM) when destroyed. Unless
/// `verifiedRuns`, its boards take times without racing their runs again (the races of most
/// tests here are made up).
class ServerProcess {
  public:
    ServerProcess(const std::string& program, const std::filesystem::path& database,
                  bool verifiedRuns = false) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        const std::string db = "sqlite:" + database.string();
        std::vector<std::string> args{
            program, "serve", "--listen", "127.0.0.1:0",
            "--db",  db,      "--runs",   verifiedRuns ? "verified" : "unverified"};
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> env{std::string("SPRINTLINE_OPERATOR_TOKEN=") + kOperatorToken};
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::string_view(*e).rfind("SPRINTLINE_OPERATOR_TOKEN=", 0) != 0) {
                env.emplace_back(*e);
            }
        }
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
            ADD_FAILURE() << "cannot start " << program;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        output_ = fdopen(pipeEnds[0], "r");
        // The address comes on the line "listening on http://...".
        char line[512];
        while (output_ != nullptr && std::fgets(line, sizeof line, output_) != nullptr) {
            const std::string text = line;
            log_ += text;
            const auto at = text.find("listening on ");
            if (at != std::string::npos) {
                const std::string rest = text.substr(at + 13);
                url_ = rest.substr(0, rest.find_first_of(" \n"));
                break;
            }
        }
        EXPECT_FALSE(url_.empty()) << "the server did not start:\n" << log_;
        // Keep reading, so that the server never blocks on a full pipe.
        reader_ = std::thread([this] {
            char more[512];
            while (std::fgets(more, sizeof more, output_) != nullptr) {
            }
        });
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "the server did not stop cleanly";
        }
        if (reader_.joinable()) {
            reader_.join();
        }
        if (output_ != nullptr) {
            std::fclose(output_);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const std::string& url() const { return url_; }

  private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    std::thread reader_;
    std::string url_;
    std::string log_;
};

/// A proxy on loopback in front of a real service: forwards every call, except that calls to
/// held paths wait without a word until released, and calls whose body holds a refused text
/// get a 500 storage failure.
class ServiceProxy {
  public:
    explicit ServiceProxy(std::string target) : target_(std::move(target)) {
        server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
        const auto forward = [this](const httplib::Request& request, httplib::Response& response) {
            if (!waitWhileHeld(request.path)) {
                response.status = 503;
                return;
            }
            if (refused(request.body)) {
                response.status = 500;
                response.set_content(
                    R"({"error":{"code":"storage_failure","message":"refused by the test"}})",
                    "application/json");
                return;
            }
            httplib::Client client(target_);
            httplib::Headers headers;
            for (const char* name :
                 {backend::routes::kTicketHeader, backend::routes::kOperatorTokenHeader}) {
                if (request.has_header(name)) {
                    headers.emplace(name, request.get_header_value(name));
                }
            }
            const httplib::Result result =
                request.method == "GET"
                    ? client.Get(request.path, headers)
                    : client.Post(request.path, headers, request.body, "application/json");
            if (!result) {
                response.status = 502;
                return;
            }
            response.status = result->status;
            response.set_content(result->body, "application/json");
        };
        server_.Get(".*", forward);
        server_.Post(".*", forward);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(1ms);
        }
    }
    ~ServiceProxy() {
        release();
        server_.stop();
        thread_.join();
    }
    ServiceProxy(const ServiceProxy&) = delete;
    ServiceProxy& operator=(const ServiceProxy&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// Calls to `path` ("*": every path but the login) wait unanswered from now on.
    void hold(const std::string& path) {
        std::lock_guard lock(mutex_);
        held_.insert(path);
    }
    /// Held calls get answered (forwarded) and nothing is held any more.
    void release() {
        {
            std::lock_guard lock(mutex_);
            held_.clear();
        }
        changed_.notify_all();
    }
    /// Held calls are dropped unanswered and never reach the service; nothing is held any
    /// more.
    void dropHeld() {
        {
            std::lock_guard lock(mutex_);
            dropping_ = true;
            held_.clear();
        }
        changed_.notify_all();
    }
    void refuseBodiesWith(const std::string& text) {
        std::lock_guard lock(mutex_);
        refused_.push_back(text);
    }
    /// How many calls to `path` have arrived and been held.
    int heldCalls(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto it = heldCount_.find(path);
        return it == heldCount_.end() ? 0 : it->second;
    }

  private:
    /// False when the call was held and then dropped.
    bool waitWhileHeld(const std::string& path) {
        std::unique_lock lock(mutex_);
        const auto isHeld = [&] {
            return held_.count(path) > 0 ||
                   (held_.count("*") > 0 && path != backend::routes::kLogin);
        };
        if (!isHeld()) {
            return true;
        }
        ++heldCount_[path];
        changed_.wait(lock, [&] { return !isHeld(); });
        return !dropping_;
    }
    bool refused(const std::string& body) {
        std::lock_guard lock(mutex_);
        for (const std::string& text : refused_) {
            if (body.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::string target_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> held_;
    std::map<std::string, int> heldCount_;
    std::vector<std::string> refused_;
    bool dropping_ = false;
};

using test_support::SilentSocket;

}  // namespace online_test
