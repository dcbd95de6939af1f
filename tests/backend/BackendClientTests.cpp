/*
 * Runs the client against a live service and checks which handlers run, in what order and on which
 * thread. Calls return at once and their outcomes wait until deliverReplies() is called, so a test
 * queues calls, drains the client and then looks at what its handlers recorded. Login comes first,
 * because the session begins only when its reply is delivered. Refusals made by the client itself
 * take the same path as replies from the service.
 */
#include "backend/client/BackendClient.h"

#include <chrono>
#include <thread>
#include <vector>

#include "tests/backend/ServerFixture.h"

namespace backend::test {
namespace {

/// The client package against the real service: what the game's handlers receive, and when.
class BackendClientTests : public ServerFixture {
  protected:
    /// Upper bound on waiting for replies, so that a broken service fails the test instead of
    /// hanging it; no assertion depends on how long the wait takes.
    static constexpr auto kGiveUp = std::chrono::seconds(30);

    /// Drains the client, as the engine does at each frame start, until no call is pending.
    static void drain(BackendClient& client) {
        const auto deadline = std::chrono::steady_clock::now() + kGiveUp;
        while (client.pendingCalls() > 0 && std::chrono::steady_clock::now() < deadline) {
            client.deliverReplies();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion leaves only this function, not the test that called it, so the test's
        // own checks still run after a timeout.
        ASSERT_EQ(client.pendingCalls(), 0u);
    }

    void SetUp() override {
        // The service has to be running first, since the client is built with its url_.
        ServerFixture::SetUp();
        client = std::make_unique<BackendClient>(ClientSettings{url_});
    }
    void TearDown() override {
        // The client goes before the service it talks to, and before events_, which the handlers
        // from recordFailure() write to through this.
        client.reset();
        ServerFixture::TearDown();
    }

    std::unique_ptr<BackendClient> client;
    std::vector<std::string> events_;
    FailureHandler recordFailure(const std::string& name) {
        return [this, name](const ApiError& e) { events_.push_back(name + " failed: " + e.code); };
    }
};

TEST_F(BackendClientTests, CallsBeforeAnyLoginAreRefusedAtTheNextDrain) {
    std::vector<ApiError> errors;
    const auto onFailure = [&](const ApiError& e) { errors.push_back(e); };
    client->serverTime([&](const ServerTimeReply&) { events_.push_back("time"); }, onFailure);
    client->readPlayerData({"someone", std::nullopt}, nullptr, onFailure);
    EXPECT_TRUE(errors.empty()) << "handlers run only inside deliverReplies";
    // Refused calls count as pending too, until their failure handlers have run.
    EXPECT_EQ(client->pendingCalls(), 2u);

    // The refusals are queued at the call, so the very next drain delivers both.
    EXPECT_EQ(client->deliverReplies(), 2);
    ASSERT_EQ(errors.size(), 2u);
    for (const ApiError& e : errors) {
        // Status 0 means that no HTTP answer was involved; the code alone tells the reason.
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.code, errc::kNotLoggedIn);
        EXPECT_NE(e.report().find(errc::kNotLoggedIn), std::string::npos);
    }
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(client->hasSession());
}

TEST_F(BackendClientTests, RepliesReachTheirHandlersOnTheDrainingThreadInCallOrder) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    LoginReply login;
    client->login(
        {"device-a", true},
        [&](const LoginReply& r) {
            // Copies the reply, because the account id is needed for later calls after the handler
            // has returned.
            login = r;
            threads.push_back(std::this_thread::get_id());
            events_.push_back("login");
        },
        recordFailure("login"));
    // The session starts when the login reply is delivered, not when it is sent.
    client->readTitleData(nullptr, recordFailure("early title data"));
    drain(*client);
    ASSERT_TRUE(client->hasSession());
    EXPECT_EQ(client->accountId(), login.accountId);

    DisplayNameReply name;
    LeaderboardReply own;
    PlayerDataReadReply data;
    const auto record = [&](const char* event) {
        threads.push_back(std::this_thread::get_id());
        events_.push_back(event);
    };
    // The calls below are queued together without draining between them. The later reads expect
    // the name, score and data of the earlier writes, so they also show that the service handles
    // the calls in order.
    client->setDisplayName(
        {"Ann"}, [&](const DisplayNameReply& r) { name = r, record("name"); },
        recordFailure("name"));
    client->writePlayerData(
        {{{"FlagNumber", "5"}, {"RacerName_100m", "Ann"}}, "public"},
        [&](const EmptyReply&) { record("write"); }, recordFailure("write"));
    client->updateStatistics(
        {{{"100m", -105000}}}, [&](const EmptyReply&) { record("stats"); }, recordFailure("stats"));
    client->leaderboardAround(
        {login.accountId, "100m", 1}, [&](const LeaderboardReply& r) { own = r, record("around"); },
        recordFailure("around"));
    // Two keys were written but only one is asked for, so a single entry in the reply proves the
    // filter works.
    client->readPlayerData(
        {login.accountId, std::vector<std::string>{"FlagNumber"}},
        [&](const PlayerDataReadReply& r) { data = r, record("read"); }, recordFailure("read"));
    drain(*client);

    // The early call was refused at once, so its failure came first.
    EXPECT_EQ(events_, (std::vector<std::string>{"early title data failed: not_logged_in", "login",
                                                 "name", "write", "stats", "around", "read"}));
    for (const std::thread::id id : threads) {
        EXPECT_EQ(id, mainThread);
    }
    EXPECT_EQ(name.displayName, "Ann");
    ASSERT_EQ(own.entries.size(), 1u);
    EXPECT_EQ(own.entries[0].accountId, login.accountId);
    EXPECT_EQ(own.entries[0].displayName, "Ann");
    // Positions count from zero, so the only entry on the board is at 0.
    EXPECT_EQ(own.entries[0].position, 0);
    EXPECT_EQ(own.entries[0].value, -105000);
    ASSERT_EQ(data.data.size(), 1u);
    EXPECT_EQ(data.data["FlagNumber"].value, "5");
}

TEST_F(BackendClientTests, AFailureHandlerGetsTheServicesErrorObject) {
    client->login({"device-a", true}, nullptr, recordFailure("login"));
    // The session must exist before the next call; otherwise the client would refuse it with
    // not_logged_in and the service would never judge the name.
    drain(*client);
    ApiError error;
    client->setDisplayName({"No!"}, nullptr, [&](const ApiError& e) { error = e; });
    drain(*client);
    EXPECT_EQ(error.status, 400);
    EXPECT_EQ(error.code, errc::kInvalidRequest);
    EXPECT_FALSE(error.message.empty());
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // of the report.
    EXPECT_EQ(error.report().rfind("HTTP 400 invalid_request: ", 0), 0u) << error.report();
}

TEST_F(BackendClientTests, AnUnreachableServiceGivesATransportFailure) {
    // The client keeps the address of a service that no longer listens, so the login gets no HTTP
    // answer.
    stop();
    ApiError error;
    client->login({"device-a", true}, nullptr, [&](const ApiError& e) { error = e; });
    drain(*client);
    EXPECT_EQ(error.status, 0);
    EXPECT_EQ(error.code, errc::kTransport);
    EXPECT_FALSE(client->hasSession());
}

TEST_F(BackendClientTests, RepliesNotDeliveredBeforeDestructionNeverRunTheirHandlers) {
    // Declared outside the block so that it outlives the client. Success and failure both count,
    // so the zero also rules out handlers being run as failures during destruction.
    int handled = 0;
    {
        BackendClient client{ClientSettings{url_}};
        client.login(
            {"device-a", true}, [&](const LoginReply&) { ++handled; },
            [&](const ApiError&) { ++handled; });
        client.serverTime(nullptr, [&](const ApiError&) { ++handled; });
    }
    EXPECT_EQ(handled, 0);
}

}  // namespace
}  // namespace backend::test
