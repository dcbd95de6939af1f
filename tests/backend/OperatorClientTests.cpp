/*
 * Makes changes through OperatorClient and reads them back with a player's own calls, so a success
 * result alone is not enough to pass. A second test checks that refusals from the service and a
 * failed connection both arrive as errors in the result, told apart by their codes.
 */
#include "backend/client/OperatorClient.h"

#include "backend/protocol/Routes.h"
#include "tests/backend/ServerFixture.h"

namespace backend::test {
namespace {

/// What `sprintline-server admin` sends, against the real service.
class OperatorClientTests : public ServerFixture {};

TEST_F(OperatorClientTests, OperatorCallsChangeWhatPlayersRead) {
    OperatorClient client(url_, kOperatorToken);
    const Player player = login("device-a");
    // Gives deleteStatistic an entry to remove; without it the empty board at the end would prove
    // nothing.
    submit(player, "110mH", -140000);

    EXPECT_TRUE(client.setTitleData({"DailyChallengeIteration", "9"}).ok());
    EXPECT_TRUE(client.setTitleData({"Most Recent Version", "2.12"}).ok());
    EXPECT_TRUE(client.deleteTitleData({"Most Recent Version"}).ok());
    EXPECT_TRUE(client.setPlayerData({player.id, "Note", "ABC"}).ok());
    EXPECT_TRUE(client.linkAccount(player.id, "0123456789ABCDEF").ok());
    EXPECT_TRUE(client.deleteStatistic({player.id, "110mH"}).ok());

    EXPECT_EQ(post(routes::kTitleData, json::object(), player.ticket)
                  .body["data"]["DailyChallengeIteration"],
              "9");
    EXPECT_FALSE(post(routes::kTitleData, json::object(), player.ticket)
                     .body["data"]
                     .contains("Most Recent Version"));
    // The linked id is stored as ordinary player data under a fixed key. Comparing the whole
    // object also shows that nothing else was written.
    EXPECT_EQ(playerData(player.id),
              json({{"Manually Linked Tallyhub ID", {{"value", "0123456789ABCDEF"}}},
                    {"Note", {{"value", "ABC"}}}}));
    EXPECT_TRUE(board("110mH").empty());
}

TEST_F(OperatorClientTests, RefusalsComeBackAsTheServicesError) {
    struct Case {
        std::string token;
        int status;
        const char* code;
    };
    // Both cases name the same account that does not exist. The wrong token gets 401 rather than
    // 404, so the token is checked before the account is looked up.
    for (const Case& c : {Case{"wrong", 401, errc::kBadOperatorToken},
                          Case{kOperatorToken, 404, errc::kAccountNotFound}}) {
        OperatorClient client(url_, c.token);
        const Result<Done> result = client.setPlayerData({"0000000000000000", "k", "v"});
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().status, c.status);
        EXPECT_EQ(result.error().code, c.code);
    }
    // url_ still names the old address once the server has stopped, so the call finds nobody
    // there. No HTTP reply exists, hence only the code is compared.
    stop();
    const Result<Done> unreachable = OperatorClient(url_, kOperatorToken).setTitleData({"k", "v"});
    ASSERT_FALSE(unreachable.ok());
    EXPECT_EQ(unreachable.error().code, errc::kTransport);
}

}  // namespace
}  // namespace backend::test
