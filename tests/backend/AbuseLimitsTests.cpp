/*
 * Sends real requests to an embedded service and checks where it starts refusing them: login
 * rates, data quotas, implausible times, unsuitable names and expired sessions. Tests that need
 * tight limits restart the service with their own settings, the others use the defaults. The
 * service's clock is moved by hand with advance(), so rate limits and expiry are reached without
 * waiting. The purge runs on a real timer, which is why its test also polls in real time.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "backend/protocol/Routes.h"
#include "backend/server/Limits.h"
#include "backend/server/SqliteStorage.h"
#include "backend/server/Tickets.h"
#include "tests/backend/ServerFixture.h"

namespace backend::test {
namespace {

using Board = std::vector<std::pair<std::string, std::int32_t>>;

/// The limits that keep one client from flooding, filling or corrupting the service.
class AbuseLimitsTests : public ServerFixture {
  protected:
    // Asks for the account to be created, so an unused custom id gets 200 unless a limit refuses
    // it.
    int loginStatus(const std::string& customId) {
        return post(routes::kLogin, {{"customId", customId}, {"create", true}}).status;
    }
    Reply write(const Player& player, const json& data) {
        return post(routes::kPlayerDataWrite, {{"data", data}}, player.ticket);
    }
};

TEST_F(AbuseLimitsTests, LoginsAreLimitedPerAddressAndPerCustomId) {
    EmbeddedServerSettings settings = defaultSettings();
    // Twenty logins at once, then one more per second. The loop spends all twenty on different
    // ids, so the refusal that follows comes from the address limit.
    settings.addressLoginRateLimit = {20.0, 1.0};
    start(settings);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(loginStatus("flood-" + std::to_string(i)), 200) << i;
    }
    const Reply refused = post(routes::kLogin, {{"customId", "flood-20"}});
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(errorCode(refused.body), errc::kRateLimited);
    advance(std::chrono::seconds(1));
    // The second that passed gives back a single login. This one spends it, so the next id is
    // refused at once.
    EXPECT_EQ(loginStatus("flood-20"), 200) << "one login a second comes back";
    EXPECT_EQ(loginStatus("flood-21"), 429);

    // Per custom id: ten at once, then one every five seconds, whatever the address allows.
    start();
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(loginStatus("device-a"), 200) << i;
    }
    EXPECT_EQ(loginStatus("device-a"), 429);
    // A different id still gets in from the same address, which shows that the refusal above
    // belonged to the custom id.
    EXPECT_EQ(loginStatus("device-b"), 200);
    // Five seconds earn exactly one login: the first attempt passes and the second is refused.
    advance(std::chrono::seconds(5));
    EXPECT_EQ(loginStatus("device-a"), 200);
    EXPECT_EQ(loginStatus("device-a"), 429);
}

TEST_F(AbuseLimitsTests, PlayerDataHasAKeyAndByteQuotaPerAccount) {
    EmbeddedServerSettings settings = defaultSettings();
    // At most 8 keys and 4096 bytes for each account.
    settings.dataQuota = {8, 4096};
    start(settings);
    const Player player = login("device-a");
    json eight = json::object();
    for (int i = 0; i < 8; ++i) {
        eight["k" + std::to_string(i)] = "v";
    }
    ASSERT_EQ(write(player, eight).status, 200);
    // Each write breaks one limit: k8 would be a ninth key, while the long k0 replaces an existing
    // key and keeps the count at 8, but its 4096 bytes plus the seven other values exceed the byte
    // limit.
    for (const json& over : {json{{"k8", "v"}}, json{{"k0", std::string(4096, 'x')}}}) {
        const Reply refused = write(player, over);
        EXPECT_EQ(refused.status, 413);
        EXPECT_EQ(errorCode(refused.body), errc::kQuotaExceeded);
    }
    // A refused write must leave the stored data as it was, including the old value of k0.
    EXPECT_EQ(playerData(player.id).size(), 8u);
    EXPECT_EQ(playerData(player.id)["k0"]["value"], "v");
    // Another account has its own quota; the operator's keys are not the player's.
    EXPECT_EQ(write(login("device-b"), eight).status, 200);
    // This would be a ninth key, and its 5000 bytes alone exceed the player's limit, yet the
    // operator's write must succeed.
    EXPECT_EQ(admin(routes::kAdminPlayerDataSet,
                    {{"accountId", player.id}, {"key", "link"}, {"value", std::string(5000, 'o')}})
                  .status,
              200);
}

TEST_F(AbuseLimitsTests, TheDefaultQuotaHoldsEveryGhostTheGameKeeps) {
    const Player player = login("device-a");
    std::string ghost;
    // Each number takes 14 characters, so the loop stops at 63000 numbers, 882000 characters.
    while (ghost.size() < 9000 * 7 * 14) {
        ghost += "-1.234567E-05,";
    }
    // Each board keeps its run as the player's data; the player writes the rest beside it.
    for (const char* board :
         {"60m", "100m", "200m", "400m", "110mH", "400mH", "DailyChallengeEven"}) {
        const Reply time =
            post(routes::kStatisticsUpdate,
                 {{"statistics", {{{"name", board}, {"value", -105000}, {"run", ghost}}}}},
                 player.ticket);
        EXPECT_EQ(time.status, 200) << board << " " << time.body;
        const std::string event = std::string(board).starts_with("Daily") ? "DC" : board;
        const Reply reply = write(player, {{"RacerName_" + event, "Ann"},
                                           {"Date_" + event, "3/14/2026"},
                                           {"FlagNumber", "7"},
                                           {"UserTotalScore", "12345"},
                                           {"Date_UserTotalScore", "3/14/2026"}});
        EXPECT_EQ(reply.status, 200) << board << " " << reply.body;
    }
    // Each of the seven boards adds a run, a racer name and a date; the other three keys are
    // shared and overwritten on each pass: 21 + 3 = 24.
    EXPECT_EQ(playerData(player.id).size(), 7u * 3u + 3u);
}

TEST_F(AbuseLimitsTests, ATimeOfZeroIsRefusedOnTimeBoardsOnly) {
    const Player player = login("device-a");
    for (const char* board : {"60m", "100m", "200m", "400m", "110mH", "400mH", "DailyChallengeEven",
                              "DailyChallengeOdd"}) {
        const Reply refused =
            post(routes::kStatisticsUpdate, {{"statistics", {{{"name", board}, {"value", 0}}}}},
                 player.ticket);
        EXPECT_EQ(refused.status, 400) << board;
        EXPECT_EQ(errorCode(refused.body), errc::kInvalidRequest);
        // The loop variable hides the fixture's board() method, so the call needs this->.
        EXPECT_TRUE(this->board(board).empty()) << board;
    }
    submit(player, "Total Score", 0);
    EXPECT_EQ(board("Total Score"), (Board{{player.id, 0}}));
}

TEST_F(AbuseLimitsTests, LongNamesAreCutAndConfirmedAndBlankNamesRefused) {
    const Player player = login("device-a");
    // Puts the player on a board, so that the page read below has an entry to show the name in.
    submit(player, "100m", -105000);
    const std::string thirty = "Abcdefghij Klmnopqrst Uvwxyz12";
    ASSERT_EQ(thirty.size(), 30u);
    const Reply cut = post(routes::kDisplayName, {{"displayName", thirty}}, player.ticket);
    ASSERT_EQ(cut.status, 200) << cut.body;
    // The first 25 characters remain: 10 + 1 + 10 + 1 + 3. The reply carries the shortened name so
    // the client learns what was stored.
    EXPECT_EQ(cut.body["displayName"], "Abcdefghij Klmnopqrst Uvw");
    const Reply page = post(routes::kLeaderboard, {{"statistic", "100m"}, {"start", 0}, {"max", 1}},
                            player.ticket);
    EXPECT_EQ(page.body["entries"][0]["displayName"], "Abcdefghij Klmnopqrst Uvw");

    const Reply blank = post(routes::kDisplayName, {{"displayName", " "}}, player.ticket);
    EXPECT_EQ(blank.status, 400);
    EXPECT_EQ(post(routes::kDisplayName, {{"displayName", "Al"}}, player.ticket).body,
              json({{"displayName", "Al"}}));
}

TEST_F(AbuseLimitsTests, ExpiredSessionsArePurgedOnATimer) {
    EmbeddedServerSettings settings = defaultSettings();
    settings.sessionPurgeInterval = std::chrono::milliseconds(20);
    start(settings);
    const Player player = login("device-a");
    const std::string hash = sha256Hex(player.ticket);
    // Looks into the service's database directly, by the ticket's hash. A request with the expired
    // ticket could not tell a deleted session from one merely refused.
    auto reader = SqliteStorage::open((dir_ / "service.db").string(), [](std::string_view) {});
    ASSERT_TRUE(reader.ok());
    ASSERT_TRUE(reader.value()->findSession(hash).value().has_value());
    advance(std::chrono::hours(25));
    // The deadline uses the real clock, since advance() moves only the service's. If the purge
    // never comes, the loop ends here and the check after it fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (reader.value()->findSession(hash).value().has_value() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(reader.value()->findSession(hash).value().has_value());
    EXPECT_EQ(post(routes::kTitleData, json::object(), player.ticket).status, 401);
}

}  // namespace
}  // namespace backend::test
