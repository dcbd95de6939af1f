#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "backend/client/BackendClient.h"
#include "backend/protocol/Routes.h"
#include "tests/support/SilentSocket.h"

namespace backend::test {
namespace {

using namespace std::chrono_literals;

/// Upper bound on any wait here, so that a client that never ends a call fails the test
/// instead of hanging it; no assertion depends on how long a wait takes.
constexpr auto kGiveUp = 60s;

using test_support::SilentSocket;

/// A service that answers a login and then, while silenced, holds every other call without
/// a word until it is released.
class FallsSilentAfterLogin {
  public:
    FallsSilentAfterLogin() {
        server_.Post(routes::kLogin, [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"accountId":"A1","ticket":")" + std::string(64, 'a') + "\"}",
                                 "application/json");
        });
        const auto hold = [this](const httplib::Request&, httplib::Response& response) {
            ++held_;
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return !silent_; });
            response.set_content(R"({"time":"2026-03-14T12:00:00Z"})", "application/json");
        };
        server_.Get(".*", hold);
        server_.Post(".*", hold);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(1ms);
        }
    }
    ~FallsSilentAfterLogin() {
        speak();
        server_.stop();
        thread_.join();
    }
    void speak() {
        {
            std::lock_guard lock(mutex_);
            silent_ = false;
        }
        released_.notify_all();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int held() const { return held_; }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool silent_ = true;
    std::atomic<int> held_ = 0;
};

ClientSettings shortLimits(const std::string& url) {
    ClientSettings settings{url};
    settings.connectTimeout = 300ms;
    settings.writeTimeout = 300ms;
    settings.readTimeout = 300ms;
    return settings;
}

/// Drains as the engine does until every call has reached a handler.
void drain(BackendClient& client) {
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    while (client.pendingCalls() > 0 && std::chrono::steady_clock::now() < giveUp) {
        client.deliverReplies();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(client.pendingCalls(), 0u) << "a call never ended";
}

TEST(ClientTimeouts, ALoginToAPortThatNeverAnswersEndsAsATransportFailure) {
    SilentSocket silent;
    BackendClient client(shortLimits(silent.url()));
    ApiError error;
    client.login({"device-a", true}, nullptr, [&](const ApiError& e) { error = e; });
    drain(client);
    EXPECT_EQ(error.status, 0);
    EXPECT_EQ(error.code, errc::kTransport);
    EXPECT_FALSE(client.hasSession());
}

TEST(ClientTimeouts, CallsWaitingBehindAnUnansweredOneFailWithItAndLaterCallsAreTriedAgain) {
    FallsSilentAfterLogin service;
    BackendClient client(shortLimits(service.url()));
    client.login({"device-a", true}, nullptr, nullptr);
    drain(client);
    ASSERT_TRUE(client.hasSession());

    std::vector<ApiError> errors;
    const auto failed = [&](const ApiError& e) { errors.push_back(e); };
    client.serverTime(nullptr, failed);
    client.readTitleData(nullptr, failed);
    client.updateStatistics({{{"100m", -105000}}}, nullptr, failed);
    client.writePlayerData({{{"FlagNumber", "5"}}, "public"}, nullptr, failed);
    drain(client);
    ASSERT_EQ(errors.size(), 4u);
    for (const ApiError& e : errors) {
        EXPECT_EQ(e.code, errc::kTransport) << e.report();
    }
    // Only the first reached the silent service; the others were not sent at all.
    EXPECT_EQ(service.held(), 1);
    for (std::size_t i = 1; i < errors.size(); ++i) {
        EXPECT_EQ(errors[i].message.rfind("not sent: ", 0), 0u) << errors[i].message;
    }

    service.speak();
    bool answered = false;
    client.serverTime([&](const ServerTimeReply&) { answered = true; }, failed);
    drain(client);
    EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace backend::test
