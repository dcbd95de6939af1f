/*
 * Checks the split time shown during a race: which lines each event uses, how the leader's time is
 * kept and how the player's text is worded. Most tests set the race tick by hand and register
 * racers directly, so the expected times are exact. The last one drives a real body over the line,
 * to show that the physics contact leads to the same registration.
 */
#include <gtest/gtest.h>

#include "SetupFixture.h"
#include "game/race/SplitsController.h"

namespace {

using game::RaceManager;
using game::SplitsController;

class SplitsTest : public race_test::SetupFixture {
  protected:
    // The splits controller belongs to the track, which the base fixture has installed by now;
    // only its display is made here.
    SplitsTest() {
        splits = track.splits;
        splits->splitUI = &scene.createObject("SplitUI");
        splits->splitText = &splits->splitUI->addComponent<engine::Text>();
    }
    SplitsController* splits = nullptr;
};

TEST_F(SplitsTest, EachEventShowsItsOwnSplitLines) {
    struct Case {
        int event;
        // A pointer to member, so one table can name the field expected to be active. It is null
        // for the 110 m hurdles, which matches none of the four and so expects all of them hidden.
        engine::GameObject* SplitsController::*lines;
        const char* name;
    };
    for (const Case c :
         {Case{RaceManager::RACE_EVENT_60M, &SplitsController::splitLines_60m, "30m"},
          Case{RaceManager::RACE_EVENT_100M, &SplitsController::splitLines_100m, "60m"},
          Case{RaceManager::RACE_EVENT_200M, &SplitsController::splitLines_200m, "100m"},
          Case{RaceManager::RACE_EVENT_400M, &SplitsController::splitLines_400m, "200m"},
          Case{RaceManager::RACE_EVENT_400MH, &SplitsController::splitLines_400m, "200m"},
          Case{RaceManager::RACE_EVENT_110MH, nullptr, "no_split_name"}}) {
        // Both are put in the wrong state before each case, so that init has to reset them even
        // after an earlier race.
        splits->splitUI->setActive(true);
        splits->first = true;
        splits->init(c.event, nullptr);
        EXPECT_FALSE(splits->splitUI->activeSelf());
        EXPECT_FALSE(splits->first);
        EXPECT_EQ(splits->splitName, c.name);
        for (auto lines :
             {&SplitsController::splitLines_60m, &SplitsController::splitLines_100m,
              &SplitsController::splitLines_200m, &SplitsController::splitLines_400m}) {
            EXPECT_EQ((splits->*lines)->activeSelf(), lines == c.lines) << c.name;
        }
    }
}

TEST_F(SplitsTest, TheLeaderSetsTheSplitAndATrailingPlayerSeesTheGapInRed) {
    const auto racers = rm->setupRace(makeField(2), RaceManager::RACE_EVENT_200M,
                                      RaceManager::RACE_MODE_LIVE, true);
    // Ticks are hundredths of a second, so 1123 is 11.23 s.
    rm->raceTick = 1123;
    splits->registerRacer(*racers[1]);
    rm->raceTick = 1151;
    splits->registerRacer(*racers[2]);
    // The player arrives on the same tick as the second bot, 11.51 - 11.23 = 0.28 behind. The
    // leader's split stays that of the first racer registered.
    splits->registerRacer(*racers[0]);
    EXPECT_FLOAT_EQ(splits->leaderSplit, 11.23f);
    EXPECT_TRUE(splits->splitUI->activeSelf());
    EXPECT_EQ(splits->splitText->text, "100m: 11.51s (<color=#ffa8a8>+0.28</color>)");
}

TEST_F(SplitsTest, ALeadingPlayerSeesTheBareSplit) {
    const auto racers = rm->setupRace(makeField(1), RaceManager::RACE_EVENT_100M,
                                      RaceManager::RACE_MODE_LIVE, true);
    rm->raceTick = 640;
    // The player's text has no gap, and the bot's later registration must leave it as it is.
    splits->registerRacer(*racers[0]);
    // A racer at the line in the same step gets the same split.
    splits->registerRacer(*racers[1]);
    EXPECT_EQ(splits->splitText->text, "60m: 6.40s");
}

TEST_F(SplitsTest, ChestsCrossingTheSplitLineRegister) {
    const auto racers = rm->setupRace(makeField(0), RaceManager::RACE_EVENT_100M,
                                      RaceManager::RACE_MODE_LIVE, true);
    engine::GameObject& player = *racers[0];
    auto& anim = *player.getComponent<game::PlayerAnimationV2>();
    anim.mode = 0;
    // Without gravity the body keeps its height while it is pushed along the track.
    anim.rb->setUseGravity(false);
    player.setPosition(
        {game::StraightTrack::laneCentreX(5), 1.0f, game::StraightTrack::startLineZ(42.0f)});
    // The manager is disabled so that the tick stays at 590 and the split reads exactly 5.90.
    rm->setEnabled(false);
    rm->raceTick = 590;
    // The step limit ends the loop if the line is never registered, in which case the check after
    // it fails instead of the test hanging.
    for (int i = 0; i < 60 && !splits->first; ++i) {
        // Renewed before each step, so nothing that slows the body can keep it from the line.
        anim.rb->setVelocity({0.0f, 0.0f, 20.0f});
        steps(1);
    }
    EXPECT_TRUE(splits->first);
    EXPECT_EQ(splits->splitText->text, "60m: 5.90s");
}

}  // namespace
