// The daily challenge in the main controller: its button, and the downloaded ghosts that a new
// iteration and every start-up throw away.
#include "FlowFixture.h"
#include "game/flow/KeyCatalogue.h"

namespace {

using flow_test::FlowFixture;
using game::GlobalController;
namespace keys = game::keys;

using DailyChallengeFlowTest = FlowFixture;

// The second press comes with no frame run in between, so no game time has passed since the first
// and the count stays at 1. The forty frames after that outlast the cooldown, and the third press
// brings the count to 2.
TEST_F(DailyChallengeFlowTest, TheButtonTakesOnePressInItsCooldown) {
    scene->runFrames(40);
    gc->OnButtonPressStartDailyChallenge();
    gc->OnButtonPressStartDailyChallenge();
    EXPECT_EQ(services.dailyStarts, 1);
    scene->runFrames(40);
    gc->OnButtonPressStartDailyChallenge();
    EXPECT_EQ(services.dailyStarts, 2);
}

TEST_F(DailyChallengeFlowTest, ClearingAnEventsDownloadedGhostsKeepsWhatOtherListsStillName) {
    const game::RaceEvent event = 2;
    // A list holds its racer ids one after another, each ended by a colon. Here g2 stands in the
    // lists of events 2 and 3, and g1 in that of event 2 alone.
    ASSERT_TRUE(store->setString(keys::savedRacerIdsOfEvent(event).name, "g1:g2:"));
    ASSERT_TRUE(store->setString(keys::savedRacerIdsOfEvent(3).name, "g2:"));
    for (const char* id : {"g1", "g2"}) {
        ASSERT_TRUE(store->setString(id, "racer data"));
        ASSERT_TRUE(store->setString(keys::racerPaths(id, event).name, "paths"));
    }
    // Paths are kept per racer and event, while the racer's own data sits under its bare id.
    // Clearing event 2 must therefore drop both sets of paths for event 2 but keep g2's data and
    // its paths for event 3.
    ASSERT_TRUE(store->setString(keys::racerPaths("g2", 3).name, "paths"));

    ASSERT_TRUE(gc->ClearOnlineGhostMemory(event));
    EXPECT_FALSE(store->hasKey(keys::savedRacerIdsOfEvent(event).name));
    EXPECT_FALSE(store->hasKey("g1"));
    EXPECT_FALSE(store->hasKey(keys::racerPaths("g1", event).name));
    EXPECT_FALSE(store->hasKey(keys::racerPaths("g2", event).name));
    EXPECT_TRUE(store->hasKey("g2")) << "the 400 m's list still names it";
    EXPECT_TRUE(store->hasKey(keys::racerPaths("g2", 3).name));
    EXPECT_EQ(store->getInt(keys::newGhostsNeeded(event).name), 1);
}

TEST_F(DailyChallengeFlowTest, StartUpThrowsAwayEveryDownloadedGhostAndThePicks) {
    for (game::RaceEvent e : game::RaceVocabulary::GetAllRaceEventsArray()) {
        const std::string id = "found" + std::to_string(e);
        ASSERT_TRUE(store->setString(keys::savedRacerIdsOfEvent(e).name, id + ":"));
        ASSERT_TRUE(store->setString(id, "racer data"));
        ASSERT_TRUE(store->setString(keys::racerPaths(id, e).name, "paths"));
        ASSERT_TRUE(store->setInt(keys::newGhostsNeeded(e).name, 0));
    }
    ASSERT_TRUE(store->setString(keys::chosenOnlineRacer(1).name, "found1"));
    ASSERT_TRUE(store->setString(keys::chosenOnlineRacerDailyChallenge.name, "found4"));
    ASSERT_TRUE(store->setInt(keys::newGhostsNeededDailyChallenge.name, 0));

    // The fixture only builds the session, so the keys stored above are untouched until this call.
    // The start-up clean-up then has something to remove for each event, and flags at 0 to turn
    // back to 1.
    session->startGame();
    for (game::RaceEvent e : game::RaceVocabulary::GetAllRaceEventsArray()) {
        const std::string id = "found" + std::to_string(e);
        EXPECT_FALSE(store->hasKey(keys::savedRacerIdsOfEvent(e).name)) << e;
        EXPECT_FALSE(store->hasKey(id)) << e;
        EXPECT_EQ(store->getInt(keys::newGhostsNeeded(e).name), 1) << e;
        EXPECT_EQ(store->getInt(keys::lastGhostDownload(e).name), 2147483647) << e;
    }
    EXPECT_EQ(store->getInt(keys::newGhostsNeededDailyChallenge.name), 1);
    EXPECT_FALSE(store->hasKey(keys::chosenOnlineRacer(1).name));
    EXPECT_FALSE(store->hasKey(keys::chosenOnlineRacerDailyChallenge.name));
}

// The session runs on the fake services at their default values. The second forty frames let the
// change of screen finish before the two objects are read.
TEST_F(DailyChallengeFlowTest, WithoutTheOnlinePartsTheLeaderboardScreenSaysSo) {
    session->startGame();
    scene->runFrames(40);
    gc->goLeaderboardScreen();
    scene->runFrames(40);
    EXPECT_TRUE(session->screens().LeaderboardScreen->activeSelf());
    EXPECT_TRUE(session->screens().leaderboard.noConnectionIndicator->activeSelf());
}

}  // namespace
