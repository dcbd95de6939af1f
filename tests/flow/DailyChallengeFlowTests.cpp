// The daily challenge in the main controller: its button and the downloaded ghosts a new
// iteration throws away.
#include "FlowFixture.h"
#include "game/flow/KeyCatalogue.h"

namespace {

using flow_test::FlowFixture;
using game::GlobalController;
namespace keys = game::keys;

using DailyChallengeFlowTest = FlowFixture;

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
    ASSERT_TRUE(store->setString(keys::savedRacerIdsOfEvent(event).name, "g1:g2:"));
    ASSERT_TRUE(store->setString(keys::savedRacerIdsOfEvent(3).name, "g2:"));
    for (const char* id : {"g1", "g2"}) {
        ASSERT_TRUE(store->setString(id, "racer data"));
        ASSERT_TRUE(store->setString(keys::racerPaths(id, event).name, "paths"));
    }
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

}  // namespace
