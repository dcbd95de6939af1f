// The daily challenge's start: the button, a new iteration, and an iteration that cannot be
// read.
#include "FlowFixture.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/TaskManager.h"
#include "game/race/RaceManager.h"
#include "game/race/UserRecords.h"

namespace {

using flow_test::FlowFixture;
using game::GlobalController;
using game::RaceVocabulary;
namespace keys = game::keys;

class DailyChallengeFlowTest : public FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        services.dailyInfoSucceeded = true;
        services.dailyIteration = 5;
        services.lastIteration = 4;
        event = GlobalController::GetDailyChallengeRaceEvent(5);
        ASSERT_TRUE(game::UserRecords(*store).setUserDailyRecord(11.0f));
        keepGhost("g1");
    }
    void TearDown() override {
        RaceVocabulary::SetDailyChallengeStatus(false);
        FlowFixture::TearDown();
    }
    /// A downloaded ghost of the daily event, as the ghost search keeps it.
    void keepGhost(const std::string& id) {
        ASSERT_TRUE(store->setString(keys::savedRacerIdsOfEvent(event).name, id + ":"));
        ASSERT_TRUE(store->setString(id, "racer data"));
        ASSERT_TRUE(store->setString(keys::racerPaths(id, event).name, "paths"));
    }
    void start() {
        gc->StartDailyChallenge();
        scene->runFrames(2);
    }

    game::RaceEvent event = 0;
};

TEST_F(DailyChallengeFlowTest, ANewIterationStartsAfreshOnceAndTheSameIterationChangesNothing) {
    ASSERT_TRUE(store->setInt("new_ghosts_needed_dc", 0));
    start();
    EXPECT_TRUE(RaceVocabulary::DAILY_CHALLENGE);
    EXPECT_EQ(setup->selectedRaceEvent, event);
    EXPECT_EQ(session->raceManager().raceEvent, event);
    EXPECT_EQ(services.lastIteration, 5);
    EXPECT_EQ(game::UserRecords(*store).getUserDailyRecord(),
              game::UserRecords::DEFAULT_RECORD_TIME);
    EXPECT_EQ(store->getInt("new_ghosts_needed_dc"), 1);
    EXPECT_FALSE(store->hasKey(keys::savedRacerIdsOfEvent(event).name));
    EXPECT_FALSE(store->hasKey("g1"));
    EXPECT_FALSE(store->hasKey(keys::racerPaths("g1", event).name));
    EXPECT_EQ(store->getInt(keys::newGhostsNeeded(event).name), 1);
    EXPECT_EQ(services.dailyPlayersLoaded, 1) << "the daily session loads the daily racer";

    // The same iteration again, with a daily best set and new ghosts downloaded meanwhile.
    ASSERT_TRUE(game::UserRecords(*store).setUserDailyRecord(10.0f));
    ASSERT_TRUE(store->setInt("new_ghosts_needed_dc", 0));
    keepGhost("g2");
    scene->runFrames(40);
    start();
    EXPECT_FLOAT_EQ(game::UserRecords(*store).getUserDailyRecord(), 10.0f);
    EXPECT_EQ(store->getInt("new_ghosts_needed_dc"), 0);
    EXPECT_TRUE(store->hasKey("g2"));
    EXPECT_EQ(store->getString(keys::savedRacerIdsOfEvent(event).name), "g2:");
}

TEST_F(DailyChallengeFlowTest, WithoutTheIterationTheStartLogsAndThePlayerStaysWhereTheyAre) {
    services.dailyInfoSucceeded = false;
    services.dailyInfoFailed = true;
    gc->goSetupScreen();
    scene->runFrames(2);
    const std::string screen = gc->currentScreen;
    start();
    EXPECT_EQ(engine::Log::count(
                  "Couldn't start daily challenge because iteration title data couldn't be "
                  "loaded..."),
              1);
    EXPECT_EQ(gc->currentScreen, screen);
    EXPECT_FALSE(RaceVocabulary::DAILY_CHALLENGE);
    EXPECT_EQ(services.lastIteration, 4);
    EXPECT_FLOAT_EQ(game::UserRecords(*store).getUserDailyRecord(), 11.0f);
    EXPECT_TRUE(store->hasKey("g1"));
}

TEST_F(DailyChallengeFlowTest, TheButtonTakesOnePressInItsCooldown) {
    scene->runFrames(40);
    gc->OnButtonPressStartDailyChallenge();
    gc->OnButtonPressStartDailyChallenge();
    EXPECT_EQ(services.dailyInfoReads, 1);
    scene->runFrames(40);
    gc->OnButtonPressStartDailyChallenge();
    EXPECT_EQ(services.dailyInfoReads, 2);
}

}  // namespace
