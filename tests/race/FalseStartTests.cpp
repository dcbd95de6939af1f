/*
 * Checks what counts as a false start and what follows it: the race screen at once, a stretch of
 * slow motion, then a restart. CountdownWatch takes the main controller's part, copying the
 * countdown's set state to the race manager and showing the race screen at the gun. toSet must
 * come before toGun, since it sets up the race and starts the countdown that toGun waits on. Time
 * advances through steps, one fixed step per frame, so a press can be placed in an exact step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SetupFixture.h"
#include "game/race/CountdownController.h"

namespace {

using game::CountdownController;
using game::RaceManager;

/// The main controller's watch over the countdown screen: SET while the countdown is in its
/// set state, the race screen at the gun.
class CountdownWatch : public engine::Component {
  public:
    CountdownController* countdown = nullptr;
    race_test::FakeStage* stage = nullptr;
    RaceManager* rm = nullptr;

    void update() override {
        // The countdown screen is gone once the race screen has been shown.
        if (stage->raceScreens > 0) {
            // A false start shows the race screen while the countdown may still read SET. Going on
            // here would put the race back to STATUS_SET, and once finished is true it would show
            // the race screen again in every frame.
            return;
        }
        if (countdown->state == CountdownController::SET) {
            rm->raceStatus = RaceManager::STATUS_SET;
        }
        if (countdown->finished) {
            stage->goRaceScreen();
        }
    }
};

class FalseStartTest : public race_test::SetupFixture {
  protected:
    FalseStartTest() {
        engine::GameObject& object = scene.createObject("Countdown");
        countdown = &object.addComponent<CountdownController>();
        watch = &object.addComponent<CountdownWatch>();
        watch->countdown = countdown;
        watch->stage = &stage;
        watch->rm = rm;
    }

    /// Sets up a live 100 m with one bot and runs the countdown up to its set phase, in
    /// frames of exactly one fixed step.
    void toSet() {
        rm->setupRace(makeField(1), RaceManager::RACE_EVENT_100M, RaceManager::RACE_MODE_LIVE,
                      true);
        countdown->startCountdown(RaceManager::RACE_MODE_LIVE);
        while (rm->raceStatus != RaceManager::STATUS_SET) {
            steps(1);
        }
    }
    /// Runs on until the race screen is shown at the gun.
    void toGun() {
        while (stage.raceScreens == 0) {
            steps(1);
        }
    }

    CountdownController* countdown = nullptr;
    CountdownWatch* watch = nullptr;
};

TEST_F(FalseStartTest, APressDuringSetRunsOnInSlowMotionThenRestarts) {
    toSet();
    steps(10);
    controls->OnRightPress();
    steps(1);
    EXPECT_TRUE(rm->fStart);
    EXPECT_EQ(stage.raceScreens, 1) << "the race screen at once";
    EXPECT_EQ(rm->raceStatus, RaceManager::STATUS_GO);
    EXPECT_EQ(stage.falseStartFlashes, 1);
    EXPECT_FALSE(rm->raceStarted);
    const double pressed = scene.time().time();
    const double pressedReal = scene.time().unscaledTime();

    while (scene.time().timeScale() == 1.0f) {
        steps(1);
    }
    // The race runs on at full speed for 0.2 s of game time before it slows; the tolerance is a
    // little over one fixed step.
    EXPECT_NEAR(scene.time().time() - pressed, 0.2, 0.011);
    EXPECT_FLOAT_EQ(scene.time().timeScale(), 0.15f);
    const double slowFrom = scene.time().unscaledTime();
    while (stage.restarts == 0) {
        steps(1);
    }
    // Slow motion is timed on the unscaled clock. In its 1.25 s only about 1.25 * 0.15 = 0.19 s of
    // game time passes, so the scaled clock would not do for this check.
    EXPECT_NEAR(scene.time().unscaledTime() - slowFrom, 1.25, 0.02);
    EXPECT_FLOAT_EQ(scene.time().timeScale(), 1.0f);
    // The two phases add up to 0.2 + 1.25 = 1.45 s, and 1.4 leaves room for their tolerances.
    EXPECT_GT(scene.time().unscaledTime() - pressedReal, 1.4);
    EXPECT_EQ(stage.restarts, 1);
}

TEST_F(FalseStartTest, ThePlayersInputFreezesWhileBotsRunOn) {
    toSet();
    controls->OnRightPress();
    steps(1);
    ASSERT_TRUE(rm->fStart);
    // Both calls come after the false start, so an input that was still live would turn right off
    // and left on.
    controls->OnRightRelease();
    controls->OnLeftPress();
    steps(5);
    EXPECT_TRUE(rm->playerAnim->rightInput) << "the input of the false start stays";
    EXPECT_FALSE(rm->playerAnim->leftInput);
}

struct AfterGunCase {
    int stepsBeforePress;
    bool falseStart;
};

class FalseStartAfterGunTest : public FalseStartTest,
                               public ::testing::WithParamInterface<AfterGunCase> {};

TEST_P(FalseStartAfterGunTest, OnlyTheFirstTwoStepsAfterTheGunAreFalse) {
    toSet();
    toGun();
    EXPECT_TRUE(rm->raceStarted) << "the gun itself is a clean start";
    // With 0 or 1 steps run first, the press falls in the first or second step after the gun and
    // is false. With 2 it falls in the third and the race goes on.
    steps(GetParam().stepsBeforePress);
    controls->OnRightPress();
    steps(1);
    EXPECT_EQ(rm->playerAnim->mode, game::PlayerAnimationV2::Run);
    EXPECT_EQ(rm->fStart, GetParam().falseStart);
    EXPECT_EQ(stage.falseStartFlashes, GetParam().falseStart ? 1 : 0);
    EXPECT_EQ(stage.raceScreens, GetParam().falseStart ? 2 : 1) << "a false start shows it again";
    // The crowd cheers once in every case, so showing the race screen a second time must not
    // repeat the sound.
    EXPECT_EQ(std::count(stage.sounds.begin(), stage.sounds.end(), game::SoundPlayer::CHEERING), 1);
}

INSTANTIATE_TEST_SUITE_P(PressAfterTheGun, FalseStartAfterGunTest,
                         ::testing::Values(AfterGunCase{0, true}, AfterGunCase{1, true},
                                           AfterGunCase{2, false}));

TEST_F(FalseStartTest, BotsNeverFalseStart) {
    toSet();
    steps(20);
    EXPECT_FALSE(rm->fStart);
    EXPECT_EQ(rm->botAnims[0]->mode, game::PlayerAnimationV2::Set);
}

TEST_F(FalseStartTest, QuittingStopsTheFalseStartAndItsFlash) {
    toSet();
    controls->OnRightPress();
    steps(1);
    rm->quitRace();
    // The setup screen ends the race.
    rm->raceStatus = RaceManager::STATUS_INACTIVE;
    // These steps last longer than the 1.45 s a false start takes to reach its restart, so a
    // routine that outlived the quit would show up in the checks below.
    steps(200);
    EXPECT_EQ(stage.falseStartFlashEnds, 1);
    EXPECT_EQ(stage.restarts, 0);
    EXPECT_FLOAT_EQ(scene.time().timeScale(), 1.0f);
}

}  // namespace
