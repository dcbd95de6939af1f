/*
 * Checks how a racer turns held buttons or a recording into its input flags for a tick. The tests
 * prepare the controls or the recorded paths, call readInput or readInputFalseStart with a tick,
 * and compare the flags. Drag cases also need HandlePhysics between the gesture and the read,
 * because the drag time builds up there.
 */
#include <gtest/gtest.h>

#include "RacerFixture.h"

namespace {

using game::PlayerAnimationV2;
using game::RaceVocabulary;

class ReadInputTest : public sim_test::RacerFixture {};

TEST_F(ReadInputTest, PlayerReadsBothHeldButtonsInOneTick) {
    PlayerAnimationV2& anim = makeRacer("Player");
    controls.OnRightPress();
    controls.OnLeftPress();
    anim.readInput(0);
    EXPECT_TRUE(anim.rightInput);
    EXPECT_TRUE(anim.leftInput);
    controls.Hide();
    anim.readInput(1);
    EXPECT_FALSE(anim.rightInput);
    EXPECT_FALSE(anim.leftInput);
}

TEST_F(ReadInputTest, HurdleDragCancelsTheHeldLegAfterItsThresholdInHurdleEventsOnly) {
    struct Case {
        game::RaceEvent event;
        int stepsOfDrag;
        bool right;
        bool hurdle;
    };
    // Two steps of drag last 0.02 s, three 0.03 s (past the 0.025 s threshold).
    for (const Case c : {Case{RaceVocabulary::RACE_EVENT_110MH, 2, true, true},
                         Case{RaceVocabulary::RACE_EVENT_110MH, 3, false, true},
                         Case{RaceVocabulary::RACE_EVENT_400MH, 3, false, true},
                         Case{RaceVocabulary::RACE_EVENT_100M, 3, true, false}}) {
        PlayerAnimationV2& anim = makeRacer("Player", c.event);
        controls.OnRightPress();
        controls.OnLeftPress();
        controls.OnHurdleDragRight();
        // With a step of 1/90 s, two calls give about 0.022 s of drag and three about 0.033 s, on
        // either side of the 0.025 s threshold.
        for (int i = 0; i < c.stepsOfDrag; ++i) {
            anim.HandlePhysics();
        }
        anim.readInput(5);
        EXPECT_EQ(anim.rightInput, c.right) << "event " << c.event;
        EXPECT_TRUE(anim.leftInput) << "event " << c.event;
        EXPECT_EQ(anim.hurdleInput, c.hurdle) << "event " << c.event;
        // The right button is still held, so ending the drag and running one more step is enough
        // to bring the leg back.
        controls.OnHurdleReleaseRight();
        anim.HandlePhysics();
        anim.readInput(6);
        EXPECT_TRUE(anim.rightInput) << "a released drag restores the leg";
    }
}

TEST_F(ReadInputTest, ShortRecordingKeepsItsLastInputs) {
    PlayerAnimationV2& ghost = makeRacer("Ghost");
    game::PlayerAttributes& a = *ghost.attributes;
    a.pathLength = 500;
    ghost.pathLength = 500;
    (*a.rightInputPath)[499] = 1;
    (*a.hurdleInputPath)[499] = 1;
    (*a.leftInputPath)[500] = 1;  // past the recording: never read
    // Slot 498 is still empty; from tick 499 on, every read must land on slot 499, which is
    // pathLength - 1.
    for (int tick : {0, 498}) {
        ghost.readInput(tick);
        EXPECT_FALSE(ghost.rightInput) << tick;
    }
    for (int tick : {499, 500, 8999, 20000}) {
        ghost.readInput(tick);
        EXPECT_TRUE(ghost.rightInput) << tick;
        EXPECT_FALSE(ghost.leftInput) << tick;
        EXPECT_TRUE(ghost.hurdleInput) << tick;
    }
}

TEST_F(ReadInputTest, FalseStartReadsTheTickBefore) {
    PlayerAnimationV2& anim = makeRacer("Player");
    game::PlayerAttributes& a = *anim.attributes;
    (*a.rightInputPath)[3] = 1;
    // Set beforehand so that the later check shows the flag being cleared, not merely left alone.
    anim.hurdleInput = true;
    anim.readInputFalseStart(4);
    EXPECT_TRUE(anim.rightInput);
    EXPECT_FALSE(anim.leftInput);
    EXPECT_FALSE(anim.hurdleInput);
    // Tick 0 has no tick before it, so the leg flag left over from the previous call must drop.
    anim.readInputFalseStart(0);
    EXPECT_FALSE(anim.rightInput);
}

TEST_F(ReadInputTest, InitClearsTheDragFlagsAndTimes) {
    // The drag starts before the racer is made, which gives its initialisation something to clear.
    controls.OnHurdleDragLeft();
    PlayerAnimationV2& anim = makeRacer("Player", RaceVocabulary::RACE_EVENT_110MH);
    EXPECT_FALSE(controls.hurdleInputDragLeft);
    EXPECT_EQ(anim.hurdleInputTimeLeft, 0.0f);
}

}  // namespace
