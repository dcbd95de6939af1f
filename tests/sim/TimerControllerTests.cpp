/*
 * Checks the rounding used for recorded motion and the recorder that stores one tick of a racer's
 * inputs, speed and position. The recorder writes into the paths of the racer's attributes at the
 * index of the tick.
 */
#include <gtest/gtest.h>

#include "RacerFixture.h"

namespace {

using game::PlayerAnimationV2;
using game::TimerController;

TEST(TimerControllerRounding, TwoDecimalsTiesToEven) {
    struct Case {
        float in;
        float out;
    };
    // 0.125 and 0.375 are exact in binary, so they are true ties: 12.5 goes to 12 and 37.5 to 38.
    // 2.675f lies just below its decimal, but times 100 in float it becomes 267.5, which goes to
    // 268.
    for (const Case c :
         {Case{0.125f, 0.12f}, Case{0.375f, 0.38f}, Case{-0.125f, -0.12f}, Case{12.3456f, 12.35f},
          Case{2.675f, 2.68f}, Case{0.0f, 0.0f}, Case{-3.999f, -4.0f}}) {
        EXPECT_EQ(TimerController::RoundDecimal2Places(c.in), c.out) << c.in;
    }
}

class RecorderTest : public sim_test::RacerFixture {};

TEST_F(RecorderTest, RecordsBothLegsAndTheMotionOfOneTick) {
    PlayerAnimationV2& anim = makeRacer("Player");
    anim.rightInput = true;
    anim.leftInput = true;
    anim.rb->setVelocity({3.0f, -0.125f, 4.0f});
    anim.gameObject().setPosition({1.0f, 0.375f, 12.3456f});
    anim.tc->recordInput(7);
    const game::PlayerAttributes& a = *anim.attributes;
    EXPECT_EQ((*a.rightInputPath)[7], 1);
    EXPECT_EQ((*a.leftInputPath)[7], 1);
    EXPECT_EQ((*a.hurdleInputPath)[7], 0);
    EXPECT_EQ((*a.velMagPath)[7], 5.0f);
    EXPECT_EQ((*a.velPathY)[7], -0.12f);
    EXPECT_EQ((*a.posPathY)[7], 0.38f);
    EXPECT_EQ((*a.posPathZ)[7], 12.35f);
}

TEST_F(RecorderTest, TicksPastTheCapacityAreNotRecorded) {
    PlayerAnimationV2& anim = makeRacer("Player");
    anim.attributes->setPaths(10);
    anim.rightInput = true;
    anim.tc->recordInput(10);
    anim.tc->recordInput(9000);
    anim.tc->recordInput(9);
    EXPECT_EQ(anim.attributes->rightInputPath->size(), 10U);
    EXPECT_EQ((*anim.attributes->rightInputPath)[9], 1);
}

}  // namespace
