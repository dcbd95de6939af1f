#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backend/server/EmbeddedServer.h"

namespace backend::test {

using nlohmann::json;

inline constexpr const char* kOperatorToken = "test-operator-token";

/// The real service on 127.0.0.1 and an ephemeral port over a SQLite file in a fresh
/// temporary directory, with a clock the test moves by hand and raw HTTP calls, so that the
/// tests see exactly what any HTTP client would.
class ServerFixture : public ::testing::Test {
  public:
    struct Reply {
        int status = 0;
        json body;
    };
    struct Player {
        std::string id;
        std::string ticket;
    };

  protected:
    void SetUp() override;
    void TearDown() override;

    /// (Re)starts the service over the same database file. Tests that log in many players
    /// from this one address raise the address's login limit through `settings`.
    void start(std::optional<std::string> operatorToken = kOperatorToken,
               RateLimit rateLimit = RateLimit{});
    void start(EmbeddedServerSettings settings);
    /// The settings start() uses: this fixture's database, clock and log.
    EmbeddedServerSettings defaultSettings();
    void stop() { server_.reset(); }

    /// A POST of a raw body; `ticket` and `operatorToken` go in their headers when not empty.
    Reply postRaw(const std::string& path, const std::string& body, const std::string& ticket = "",
                  const std::string& operatorToken = "");
    Reply post(const std::string& path, const json& body, const std::string& ticket = "") {
        return postRaw(path, body.dump(), ticket);
    }
    Reply get(const std::string& path);
    Reply admin(const std::string& path, const json& body,
                const std::string& token = kOperatorToken) {
        return postRaw(path, body.dump(), "", token);
    }

    /// Logs in (creating the account) and, when given, sets the display name.
    Player login(const std::string& customId, const std::string& displayName = "");
    void submit(const Player& player, const std::string& statistic, std::int32_t value);
    /// Every entry of a board as (account id, value), in board order; checks positions.
    std::vector<std::pair<std::string, std::int32_t>> board(const std::string& statistic);
    json playerData(const std::string& accountId);

    /// Moves the service's clock.
    void advance(std::chrono::seconds by) { now_->fetch_add(by.count()); }
    void setTime(std::int64_t unixSeconds) { now_->store(unixSeconds); }

    /// The running service.
    EmbeddedServer& server() { return *server_; }

    std::filesystem::path dir_;
    std::string url_;
    /// Set before start() (in SetUp, before the fixture's) to run the service's world.
    std::optional<WorldSettings> world_;
    /// Log lines the service wrote (kept out of the test output).
    std::shared_ptr<std::vector<std::string>> logLines_ =
        std::make_shared<std::vector<std::string>>();

    std::unique_ptr<EmbeddedServer> server_;

  private:
    std::shared_ptr<std::atomic<std::int64_t>> now_ =
        std::make_shared<std::atomic<std::int64_t>>(1773489600);  // 2026-03-14T12:00:00Z
    std::shared_ptr<std::mutex> logMutex_ = std::make_shared<std::mutex>();
    Player observer_;
};

/// The error code of an error reply, or "" when the body is not one.
std::string errorCode(const json& body);

}  // namespace backend::test
