/*
 * Checks the countdown that leads a race from marks through set to the gun, by running scene
 * frames and watching the controller's state. The fixture puts a CountdownController and an
 * Animator on one object and uses the shared stage fake as both tips window and sound player.
 * Tests call start first, because it records the time that timeOfState measures from, and then
 * poll frame by frame. Expected times are ranges of whole frames, since a wait can only end on a
 * frame.
 */
#include <gtest/gtest.h>

#include "SetupFixture.h"
#include "game/race/CountdownController.h"

namespace {

using game::CountdownController;
using game::SoundPlayer;

class CountdownTest : public race_test::SetupFixture {
  protected:
    CountdownTest() {
        engine::GameObject& object = scene.createObject("Countdown");
        countdown = &object.addComponent<CountdownController>();
        countdown->animator = &object.addComponent<engine::Animator>();
        for (const char* name : {"Marks", "Set", "Go"}) {
            countdown->animator->addParameter(name, engine::AnimatorParameterKind::Trigger);
        }
        countdown->tipsWindow = &stage;
        countdown->sound = &stage;
    }

    /// Game time at which the countdown first shows `state`, in frames of the headless
    /// frame time; -1 when it never does within `limit` seconds.
    double timeOfState(int state, double limit = 10.0) {
        // The state is tested before a frame is run, so a state already showing returns without
        // moving the scene on. A second call therefore carries on where the first one stopped, and
        // both results count from start.
        while (scene.time().time() < limit) {
            if (countdown->state == state) {
                return scene.time().time() - started;
            }
            scene.runFrames(1);
        }
        return -1.0;
    }
    void start(int mode) {
        started = scene.time().time();
        countdown->startCountdown(mode);
    }

    CountdownController* countdown = nullptr;
    double started = 0.0;
    static constexpr double kFrame = engine::Time::kHeadlessFrameTime;
    /// A wait of whole frames ends on its last frame, whatever the rounding of the frame
    /// times summed against it.
    static constexpr double kRounding = 1e-9;
};

TEST_F(CountdownTest, LiveMarksLastThreeSecondsAndSetTwo) {
    start(game::RaceManager::RACE_MODE_LIVE);
    EXPECT_TRUE(countdown->isRunning);
    EXPECT_EQ(countdown->state, CountdownController::MARKS);
    EXPECT_EQ(stage.sounds, (std::vector<int>{SoundPlayer::VOICE_READY}));
    const double set = timeOfState(CountdownController::SET);
    EXPECT_TRUE(countdown->animator->isTriggerSet("Marks"));
    EXPECT_GE(set, 3.0 - kRounding);
    EXPECT_LT(set, 3.0 + kFrame);
    EXPECT_FALSE(countdown->finished);
    const double go = timeOfState(CountdownController::GO);
    // Three seconds of marks and two of set add up to five at the gun.
    EXPECT_GE(go, 5.0 - kRounding);
    // Each of the three waits ends on the first frame at or past it.
    EXPECT_LT(go, 5.0 + 3.0 * kFrame);
    EXPECT_TRUE(countdown->finished);
    EXPECT_FALSE(countdown->isRunning);
    EXPECT_EQ(stage.sounds, (std::vector<int>{SoundPlayer::VOICE_READY, SoundPlayer::VOICE_SET,
                                              SoundPlayer::GUNSHOT}));
}

TEST_F(CountdownTest, AReplayCountsDownQuicklyAndSilently) {
    start(game::RaceManager::RACE_MODE_REPLAY);
    const double set = timeOfState(CountdownController::SET);
    // A replay spends 0.75 s in marks and 1 s in set, which puts the gun at 1.75 s.
    EXPECT_GE(set, 0.75 - kRounding);
    EXPECT_LT(set, 0.75 + kFrame);
    const double go = timeOfState(CountdownController::GO);
    EXPECT_GE(go, 1.75 - kRounding);
    EXPECT_LT(go, 1.75 + 3.0 * kFrame);
    EXPECT_TRUE(stage.sounds.empty());
}

TEST_F(CountdownTest, SetWaitsWhileTheTipsWindowShows) {
    start(game::RaceManager::RACE_MODE_LIVE);
    scene.runFrames(60);
    stage.tipsShowing = true;
    scene.runFrames(60 * 4);
    EXPECT_EQ(countdown->state, CountdownController::MARKS);
    stage.tipsShowing = false;
    const double closed = scene.time().time() - started;
    const double set = timeOfState(CountdownController::SET);
    EXPECT_LE(set, closed + 2.0 * kFrame);
    const double go = timeOfState(CountdownController::GO);
    // Set keeps its full two seconds after a late entry, so the gun moves back by as long as the
    // window held the countdown up.
    EXPECT_GE(go - set, 2.0 - kFrame);
}

TEST_F(CountdownTest, CancelStopsTheRoutineAndReturnsToMarks) {
    start(game::RaceManager::RACE_MODE_LIVE);
    ASSERT_GT(timeOfState(CountdownController::SET), 0.0);
    countdown->cancelCountdown();
    EXPECT_FALSE(countdown->isRunning);
    EXPECT_EQ(countdown->state, CountdownController::MARKS);
    // At 60 frames a second this is three seconds, longer than the two that set lasts, so a
    // routine still running would have reached the gun.
    scene.runFrames(60 * 3);
    EXPECT_FALSE(countdown->finished);
    // The Set trigger went off before the cancel and is left as it was; only Go must be missing.
    EXPECT_TRUE(countdown->animator->isTriggerSet("Set"));
    EXPECT_FALSE(countdown->animator->isTriggerSet("Go"));
}

}  // namespace
