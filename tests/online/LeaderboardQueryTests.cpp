// The board queries against the real service: a page as its result string, an account's
// entry with its racer, the player counts, and what a query does without a session.
#include "tests/online/OnlineFixture.h"

#include "game/online/BoardText.h"

namespace online_test {
namespace {

using game::RaceVocabulary;
constexpr game::RaceEvent k100m = RaceVocabulary::RACE_EVENT_100M;

class LeaderboardQueryTest : public OnlineTest {
  protected:
    // Runs the game until the outcome is done and returns what runUntil reports. Callers assert on
    // it, because the outcome's fields mean nothing before that.
    template <class Outcome>
    static bool settle(Installation& game, const std::shared_ptr<const Outcome>& outcome) {
        return game.runUntil([&] { return outcome->done(); });
    }
    // An empty url leaves the choice of service to startGame; the proxy test passes its own. The
    // check is an EXPECT because ASSERT returns void and cannot stand in a function with a result.
    std::unique_ptr<Installation> loggedInGame(const std::string& url = "") {
        auto game = startGame("me", url);
        EXPECT_TRUE(game->runUntil([&] { return game->tallyhub().loggedIn; }));
        return game;
    }
};

TEST_P(LeaderboardQueryTest, APageIsSevenFieldsPerEntryWithEachHoldersData) {
    const ServiceReader service = reader();
    const auto a = service.login("a", "Ann");
    // Ann has one racer name for the 100 m and another for the daily board, so each page shows
    // which key it read.
    service.writeData(a, {{"RacerName_100m", "Ada"},
                          {"Date_100m", "3/7/2024"},
                          {"FlagNumber", "12"},
                          {"RacerName_DC", "Dee"}});
    // Times go up negated, in tenths of a millisecond: -100000 is 10 s. The faster run is thus the
    // higher value and ranks first.
    service.submit(a, "100m", -100000);
    const auto b = service.login("b", "Ben");
    // The name holds the page string's own separators and tag brackets. They are dropped on
    // reading, which leaves "Bobi", so a name cannot break the fields apart.
    service.writeData(b, {{"RacerName_100m", "B*o:b<i>"}, {"FlagNumber", "3"}});
    service.submit(b, "100m", -105000);
    const auto c = service.login("c", "Cy");
    service.submit(c, "100m", -110000);
    const auto d = service.login("d", "Dot");
    // Dot has no name for a single total-score racer, only names per event; the total page lists
    // those with their events.
    service.writeData(d, {{"RacerName_60m", "Sixty"},
                          {"RacerName_400mH", "Hurdler"},
                          {"Date_UserTotalScore", "3/8/2024"},
                          {"FlagNumber", "5"}});
    service.submit(d, "Total Score", 900);
    service.submit(a, "DailyChallengeOdd", -120000);

    auto game = loggedInGame();
    game::TallyhubManager& tallyhub = game->tallyhub();
    const auto page = tallyhub.getLeaderboard(k100m, 0, 10, false);
    ASSERT_TRUE(settle(*game, page));
    ASSERT_TRUE(page->succeeded);
    // Fields are account id, position, display name, value, racer name, date and flag, joined by
    // "*" and closed by ":". Data that was read but lacks a key shows NA, 1/1/1 or -1.
    EXPECT_EQ(page->leaderboardString, a.id + "*0*Ann*-100000*Ada*3/7/2024*12:" + b.id +
                                           "*1*Ben*-105000*Bobi*1/1/1*3:" + c.id +
                                           "*2*Cy*-110000*NA*1/1/1*-1:")
        << "Ben's racer never wrote Date_100m; Cy wrote nothing at all";
    // Three entries, each closed by a colon, count as four pieces: the last is the empty text
    // after the final colon.
    EXPECT_EQ(game::pageStringPieces(page->leaderboardString), 4u);

    // An odd iteration selects DailyChallengeOdd. Ann's Date_100m does not carry over to the daily
    // board, so the date falls back to 1/1/1.
    tallyhub.dailyChallengeIteration = 9;
    const auto daily = tallyhub.getLeaderboard(k100m, 0, 10, true);
    ASSERT_TRUE(settle(*game, daily));
    EXPECT_EQ(daily->leaderboardString, a.id + "*0*Ann*-120000*Dee*1/1/1*12:");

    const auto total = tallyhub.getLeaderboard(RaceVocabulary::TOTAL_SCORE_EVENT, 0, 10, false);
    ASSERT_TRUE(settle(*game, total));
    EXPECT_EQ(total->leaderboardString,
              d.id + "*0*Dot*900*Sixty <i>(60m)</i>, Hurdler <i>(400mH)</i>*3/8/2024*5:");

    // The first entry's data cannot be read: it shows the values before any read.
    ServiceProxy proxy(url());
    // Ann's id appears in the request for her data but not in the one for the page, so her row
    // still arrives and just its racer fields are lacking.
    proxy.refuseBodiesWith(a.id);
    auto proxied = loggedInGame(proxy.url());
    const auto failedFirst = proxied->tallyhub().getLeaderboard(k100m, 0, 2, false);
    ASSERT_TRUE(settle(*proxied, failedFirst));
    // A failed read gives NoName, a blank date and -1, unlike the NA and 1/1/1 of a successful
    // read without keys. Ben's row shows that the page goes on after the failure. The page size of
    // 2 leaves Cy out.
    EXPECT_EQ(failedFirst->leaderboardString,
              a.id + "*0*Ann*-100000*NoName* *-1:" + b.id + "*1*Ben*-105000*Bobi*1/1/1*3:");
    EXPECT_GE(engine::Log::count("Error retrieving RacerData:"), 1);
}

TEST_P(LeaderboardQueryTest, AnEntryComesWithItsRacerOrEachMissingPartReadsNotFound) {
    const ServiceReader service = reader();
    const auto a = service.login("a", "Ann");
    service.writeData(a, {{"RacerName_100m", "Ada"}, {"FlagNumber", "12"}});
    // The fourth argument is the racer text stored with the score; it must come back unchanged,
    // ampersand included.
    service.submit(a, "100m", -100000, "racer&paths");
    const auto c = service.login("c", "Cy");
    service.writeData(c, {{"RacerName_100m", "Cy"}, {"FlagNumber", "1"}});
    service.submit(c, "100m", -110000);

    auto game = loggedInGame();
    // The index 2 does not decide the position, which is 0 as on the board. It is passed along to
    // name the entry in the error line, as the 4 below shows.
    const auto found = game->tallyhub().getLeaderboardEntryInfo(k100m, a.id, 2, false);
    ASSERT_TRUE(settle(*game, found));
    ASSERT_TRUE(found->succeeded);
    EXPECT_EQ(found->userTallyhubId, a.id);
    EXPECT_EQ(found->userDisplayName, "Ann");
    EXPECT_EQ(found->userPosition, 0);
    EXPECT_EQ(found->userScore, -100000);
    EXPECT_EQ(found->userRacerData, "racer&paths");
    EXPECT_EQ(found->userRacerName, "Ada");
    EXPECT_EQ(found->userDate, "1/1/1");
    EXPECT_EQ(found->userFlagNumber, "12");

    // Cy's score was submitted without racer text. That fails the whole query, so even the racer
    // name that was written reads "Not found".
    const auto ghostless = game->tallyhub().getLeaderboardEntryInfo(k100m, c.id, 4, false);
    ASSERT_TRUE(settle(*game, ghostless));
    EXPECT_TRUE(ghostless->failed);
    for (const std::string* text : {&ghostless->userRacerData, &ghostless->userRacerName,
                                    &ghostless->userDate, &ghostless->userTotalScore}) {
        EXPECT_EQ(*text, "Not found");
    }
    EXPECT_EQ(engine::Log::count(
                  "ERROR RETRIEVING INFO FOR INDEX: 4, RACE EVENT: 1, TALLYHUB_ID: " + c.id),
              1);
}

TEST_P(LeaderboardQueryTest, PlayerCountsAreTheServicesOwnAndTheTotalIsNamedTotalScore) {
    const ServiceReader service = reader();
    for (const char* id : {"a", "b", "c"}) {
        service.submit(service.login(id), "100m", -100000);
    }
    // Logging in as "a" again reaches the same account, so the total board holds one player while
    // the 100 m board holds three.
    service.submit(service.login("a"), "Total Score", 800);
    auto game = loggedInGame();
    const auto count = game->tallyhub().GetLeaderboardPlayerCount(k100m);
    ASSERT_TRUE(settle(*game, count));
    EXPECT_EQ(count->numPlayersInLeaderboard, 3);
    const auto total =
        game->tallyhub().GetLeaderboardPlayerCount(RaceVocabulary::TOTAL_SCORE_EVENT);
    ASSERT_TRUE(settle(*game, total));
    EXPECT_EQ(total->numPlayersInLeaderboard, 1);
    // One log line per query, for the two made above.
    EXPECT_EQ(engine::Log::count("GetLeaderboardPlayerCount()"), 2);
}

TEST_P(LeaderboardQueryTest, WithoutASessionEveryQueryEndsAtOnceAndSendsNothing) {
    // The game is installed but not started, so no login is under way that could finish during the
    // test.
    auto game = installGame("never");
    game::TallyhubManager& tallyhub = game->tallyhub();
    ASSERT_FALSE(tallyhub.loggedIn);
    // The outcome is read straight from the call, with no frame run in between: the refusal must
    // be there on return.
    EXPECT_TRUE(tallyhub.getLeaderboard(k100m, 0, 10, false)->failed);
    EXPECT_TRUE(tallyhub.getLeaderboardEntryInfo(k100m, "ABC", 0, false)->failed);
    EXPECT_TRUE(tallyhub.getThisUserLeaderboardInfo(k100m, false)->failed);
    EXPECT_TRUE(tallyhub.GetLeaderboardPlayerCount(k100m)->failed);
    EXPECT_EQ(
        engine::Log::count("GetLeaderboardPlayerCount(): can't perform this because not logged in"),
        1);
}

INSTANTIATE_TEST_SUITE_P(EmbeddedService, LeaderboardQueryTest,
                         ::testing::Values(ServiceKind::Embedded));

}  // namespace
}  // namespace online_test
