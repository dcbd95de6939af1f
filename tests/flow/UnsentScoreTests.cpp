// A score to send is kept under its unsent key together with the racer it belongs to.
#include "FlowFixture.h"
#include "game/flow/KeyCatalogue.h"
#include "game/race/RaceManager.h"

namespace {

using flow_test::FlowFixture;
namespace keys = game::keys;

using UnsentScoreTest = FlowFixture;

TEST_F(UnsentScoreTest, ANewBestIsKeptUnsentWithItsRacerAndADailyOneIsNot) {
    // The player is set by hand, as no race is run here; savePlayer takes it from the race
    // manager.
    session->raceManager().player = &recordedRacer("base-custom_racer_slot0", 1);
    setup->selectedRaceEvent = 1;
    ASSERT_TRUE(gc->savePlayer(true, false));
    ASSERT_EQ(services.submissions.size(), 1u);
    EXPECT_EQ(store->getString(keys::unsentScore(1).name), services.submissions[0].package);

    // The key from the first save is removed, so that its absence after the daily save proves the
    // daily save did not write it.
    ASSERT_TRUE(store->deleteKey(keys::unsentScore(1).name));
    ASSERT_TRUE(gc->savePlayer(true, true));
    EXPECT_FALSE(store->hasKey(keys::unsentScore(1).name));
    EXPECT_TRUE(services.submissions.back().dailyChallenge);
}

TEST_F(UnsentScoreTest, ASaveCutShortKeepsBothTheRacerAndItsUnsentScoreOrNeither) {
    // Budgets from 0 to 6 move the failure through the save one write at a time. Both keys must
    // agree with the returned result, so a partial save may not report success, and a failed one
    // may leave neither the racer nor the score.
    for (int budget = 0; budget <= 6; ++budget) {
        SCOPED_TRACE("writes allowed: " + std::to_string(budget));
        openStore();
        ASSERT_TRUE(store->deleteAll());
        engine::GameObject& racer = recordedRacer("fresh", 1);
        flow_test::FailingStoreFile file(storePath());
        file.failAfter(budget);
        const bool saved = gc->saveRacer(racer, 1, {}, true, false, "", false);
        file.heal();
        EXPECT_EQ(store->hasKey("fresh"), saved);
        EXPECT_EQ(store->hasKey(keys::unsentScore(1).name), saved);
    }
}

}  // namespace
