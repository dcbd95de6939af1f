/*
 * Follows a racer's push from the foot to the body: strike force, swing bonus, ground contacts,
 * the pulses that move the body, and the launch out of the blocks. The first group hangs the racer
 * in the air and calls the foot's methods and collision callbacks directly, so each rule is seen
 * alone. The second puts the racer on a real track under gravity and lets physics make the
 * contacts. The last covers the set position, the launch and the starting block. The feet need one
 * frame to start before their methods are used.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RacerFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/scene/StraightTrack.h"
#include "game/sim/RacerFootV2.h"
#include "game/sim/StartingBlockController.h"

namespace {

using game::PlayerAnimationV2;
using game::RacerFootV2;

// The racer hangs in the air, so the contacts in these tests are the ones `touch` builds and the
// test passes to the foot by hand.
class RacerFootTest : public sim_test::RacerFixture {
  protected:
    // Fills in what the foot tells contacts apart by: the object touched, with its tag, and which
    // of the racer's own colliders touched it.
    engine::Collision touch(RacerFootV2& foot, engine::GameObject& other) {
        engine::Collision c;
        c.gameObject = &other;
        c.thisCollider = foot.bc;
        return c;
    }
    engine::GameObject& ground = [this]() -> engine::GameObject& {
        engine::GameObject& g = scene.createObject("ground");
        g.tag = "Ground";
        return g;
    }();
};

TEST_F(RacerFootTest, StrikeForceFromTorsoAngleAndSpeed) {
    struct Case {
        float torsoAngle;
        float zSpeed;
        float a;
    };
    // `a` is the part that comes from posture and speed. The rows fit 12 × (angle / 355)³ × (1 -
    // speed / 40) with a lowest value of 1, which the second row reaches as its speed factor falls
    // to 0.
    for (const Case c : {Case{355.0f, 0.0f, 12.0f}, Case{300.0f, 40.0f, 1.0f},
                         Case{320.0f, 20.0f, 12.0f * std::pow(320.0f / 355.0f, 3.0f) * 0.5f}}) {
        PlayerAnimationV2& anim = makeRacer("Bot");
        scene.runFrames(1);  // the feet start
        RacerFootV2& foot = *anim.rightFootScript;
        anim.power = 1.5f;
        foot.torsoAngle = c.torsoAngle;
        foot.zSpeed = c.zSpeed;
        // Set by hand along with the speed because `strike` is called without a physics step
        // before it; 200 is the divisor the expected force uses too.
        foot.zSpeedOverTransitionPivotSpeed = c.zSpeed / 200.0f;
        foot.swingTimeBonus = 2.0f;
        foot.strike();
        // Bonus 2 × a × power 1.5 × the speed falloff: 36 for the first row, 2 × 1 × 1.5 × 0.8 =
        // 2.4 for the second and about 11.87 for the third.
        EXPECT_NEAR(foot.forceHoriz, 2.0f * c.a * 1.5f * (1.0f - c.zSpeed / 200.0f), 1e-3f)
            << c.torsoAngle << " " << c.zSpeed;
        // A strike uses up the swing: the count and the bonus return to zero, so the next push has
        // to be earned by a new swing.
        EXPECT_EQ(foot.swingFrames, 0.0f);
        EXPECT_EQ(foot.swingTimeBonus, 0.0f);
        EXPECT_TRUE(foot.touchDown);
    }
    EXPECT_NEAR(12.0f * std::pow(320.0f / 355.0f, 3.0f) * 0.5f, 4.39f, 0.01f);
}

TEST_F(RacerFootTest, SwingBonusGrowsWithTheTimeSinceTheLastStrike) {
    struct Case {
        int steps;
        float bonus;
    };
    // The bonus is (steps / 150)⁴ × 11111.111 between two limits. 14 steps give about 0.843; 5
    // would give 0.014 and are raised to 0.19834; 30 would give 17.8 and are held at 2.304, the
    // value for 18 steps.
    for (const Case c : {Case{5, 0.19834f}, Case{30, 2.304f},
                         Case{14, std::pow(14.0f / 150.0f, 4.0f) * 11111.111f}}) {
        PlayerAnimationV2& anim = makeRacer("Bot");
        scene.runFrames(1);
        anim.mode = PlayerAnimationV2::Run;
        RacerFootV2& foot = *anim.rightFootScript;
        EXPECT_EQ(foot.turnoverFactor, 150.0f);
        // The frame that started the feet may have counted already, so the swing is restarted from
        // zero.
        foot.swingFrames = 0.0f;
        for (int i = 0; i < c.steps; ++i) {
            foot.fixedUpdate();
        }
        EXPECT_NEAR(foot.swingTimeBonus, c.bonus, 1e-3f) << c.steps;
    }
}

TEST_F(RacerFootTest, OnlyTheFootsOwnGroundContactsCountAndOnlyWhileRunning) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    scene.runFrames(1);
    RacerFootV2& foot = *anim.rightFootScript;
    engine::GameObject& hurdle = scene.createObject("hurdle");
    hurdle.tag = "Hurdle";

    foot.onCollisionEnter(touch(foot, ground));  // in the blocks: no strike
    EXPECT_FALSE(foot.touchDown);
    EXPECT_EQ(anim.energy, 100.0f);

    anim.mode = PlayerAnimationV2::Run;
    foot.onCollisionEnter(touch(foot, hurdle));
    foot.onCollisionStay(touch(foot, hurdle));
    EXPECT_FALSE(foot.touchDown);
    EXPECT_FALSE(foot.groundContact);

    // The object touched is the ground, but the collider is the left foot's, so the right foot
    // must not take the strike.
    engine::Collision otherFoot = touch(foot, ground);
    otherFoot.thisCollider = anim.leftFootScript->bc;
    foot.onCollisionEnter(otherFoot);
    EXPECT_FALSE(foot.touchDown);

    foot.onCollisionEnter(touch(foot, ground));
    EXPECT_TRUE(foot.touchDown);
    // The energy cost is charged on the contact's entry, together with `touchDown`.
    EXPECT_LT(anim.energy, 100.0f);
    EXPECT_FALSE(foot.groundContact) << "the strike's first contact step does not set it";
    // The first stay call hands over from one flag to the other: `touchDown` ends and
    // `groundContact` begins, lasting until the exit.
    foot.onCollisionStay(touch(foot, ground));
    EXPECT_TRUE(foot.groundContact);
    EXPECT_FALSE(foot.touchDown);
    foot.onCollisionExit(touch(foot, ground));
    EXPECT_FALSE(foot.groundContact);
}

TEST_F(RacerFootTest, PushIsFivePulsesAlongTheHeading) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    scene.runFrames(1);
    anim.mode = PlayerAnimationV2::Run;
    anim.rb->setVelocity({0.0f, 0.0f, 0.0f});
    RacerFootV2& foot = *anim.rightFootScript;
    // Started under a name so that the test can ask below whether the routine has ended.
    foot.startRoutine("applyForce", foot.applyForce(10.0f));
    scene.runFrames(8);
    // Each pulse is a force of 0.85 × 10 for one 0.01 s step.
    EXPECT_NEAR(anim.rb->velocity().z, 5.0f * 0.85f * 10.0f * 0.01f / anim.rb->mass(), 1e-4f);
    EXPECT_FALSE(foot.isRoutineRunning("applyForce"));
}

TEST_F(RacerFootTest, HurdlingPlayerWhoseFeetHaveNotStruckForLongGetsNoPush) {
    // Tag, event, hurdle weight and the long swing of both feet together make up the blocked case;
    // the same call moves the racer in the test above.
    PlayerAnimationV2& anim = makeRacer("Player", game::RaceVocabulary::RACE_EVENT_110MH);
    scene.runFrames(1);
    anim.mode = PlayerAnimationV2::Run;
    anim.hurdleWeight = 0.5f;
    anim.rightFootScript->swingFrames = 30.0f;
    anim.leftFootScript->swingFrames = 35.0f;
    anim.rb->setVelocity({0.0f, 0.0f, 0.0f});
    anim.rightFootScript->startRoutine("applyForce", anim.rightFootScript->applyForce(10.0f));
    scene.runFrames(8);
    EXPECT_EQ(anim.rb->velocity().z, 0.0f);
}

TEST_F(RacerFootTest, FullPersistentHurdleWeightLiftsNothing) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    scene.runFrames(1);
    anim.mode = PlayerAnimationV2::Run;
    anim.hurdleInput = true;
    anim.hurdleWeightPersistent = 1.0f;
    anim.rb->setVelocity({0.0f, 0.0f, 0.0f});
    // No horizontal force is passed and gravity is off, so a vertical speed could come only from
    // the routine's hurdle lift.
    anim.rightFootScript->startRoutine("applyForce", anim.rightFootScript->applyForce(0.0f));
    scene.runFrames(8);
    EXPECT_EQ(anim.rb->velocity().y, 0.0f);
}

class RacerOnTrackTest : public sim_test::RacerFixture {
  protected:
    // Undoes the fixture's hanging racer. `makeRacer` switches gravity off, so it is switched on
    // again afterwards, and 30 frames let the racer settle in lane 4 at the 100 m start. It is
    // still in the set position with full energy.
    PlayerAnimationV2& standOnTrack(const char* tag) {
        game::buildStraightTrack(scene);
        PlayerAnimationV2& anim = makeRacer(tag);
        anim.rb->setUseGravity(true);
        anim.gameObject().getComponent<game::GravityModifier>()->magnitude = 0.981f;
        anim.gameObject().setPosition(
            {game::StraightTrack::laneCentreX(4), 0.0f, game::StraightTrack::startLineZ(100.0f)});
        scene.runFrames(30);
        return anim;
    }
};

TEST_F(RacerOnTrackTest, ARacerStandsOnItsFeetInTheBlocks) {
    PlayerAnimationV2& anim = standOnTrack("Bot");
    EXPECT_TRUE(anim.rightFootScript->groundContact);
    EXPECT_TRUE(anim.leftFootScript->groundContact);
    EXPECT_NEAR(anim.gameObject().position().y, 0.0f, 0.05f);
    EXPECT_EQ(anim.energy, 100.0f) << "no strike in the blocks";
}

TEST_F(RacerOnTrackTest, AHeldLegLiftsAndAReleasedLegStrikesTheGround) {
    PlayerAnimationV2& anim = standOnTrack("Bot");
    anim.mode = PlayerAnimationV2::Run;
    anim.launchFlag = true;  // no launch: only the leg cycle moves the racer
    // An input that is on means the leg is held up; letting it go below is what brings the foot
    // down for its strike.
    anim.rightInput = true;
    anim.applyInput(0);
    scene.runFrames(6);
    EXPECT_FALSE(anim.rightFootScript->groundContact) << "the held leg is up";
    EXPECT_TRUE(anim.leftFootScript->groundContact);
    EXPECT_EQ(anim.energy, 100.0f);

    anim.rightInput = false;
    anim.applyInput(1);
    // Taken before the frames that contain the strike, so that the comparison at the end measures
    // the push.
    const float z = anim.gameObject().position().z;
    scene.runFrames(12);
    EXPECT_TRUE(anim.rightFootScript->groundContact);
    EXPECT_LT(anim.energy, 100.0f) << "the strike was charged";
    EXPECT_GT(anim.rightFootScript->forceHoriz, 0.0f);
    EXPECT_GT(anim.gameObject().position().z, z) << "the push moved the racer forward";
}

// These racers stay in the air, so no foot strike adds to the speed the launch gives.
class StartTest : public sim_test::RacerFixture {};

TEST_F(StartTest, LeadLegLaunchIsFiveTimesStrongerAndFiresOnce) {
    struct Case {
        bool right;
        bool left;
        float strength;  // of a lead-leg launch
    };
    // The left leg leads; both legs in the first running tick launch from the right.
    const Case cases[] = {{false, true, 1.0f}, {true, false, 0.2f}, {true, true, 0.2f}};
    float leadLaunch = 0.0f;
    for (const Case& c : cases) {
        PlayerAnimationV2& anim = makeRacer("Bot");
        anim.leadLeg = 0;
        anim.mode = PlayerAnimationV2::Run;
        anim.driveModifier = 1000.0f;  // no speed cap: the launch's own impulse is measured
        anim.rb->setVelocity({0.0f, 0.0f, 0.0f});
        anim.rightInput = c.right;
        anim.leftInput = c.left;
        anim.applyInput(3);
        // A second tick with both legs must not start another launch, which would add to the speed
        // measured below.
        anim.rightInput = anim.leftInput = true;
        anim.applyInput(4);
        // Fifteen pulses then ten settle waits, 1/90 s each.
        scene.runFrames(40);
        EXPECT_FALSE(anim.isRoutineRunning("launch"));
        EXPECT_FALSE(anim.animator->getBool("launch"));
        const float gained = anim.rb->velocity().z;
        if (c.strength == 1.0f) {
            leadLaunch = gained;
        }
        EXPECT_GT(gained, 0.0f);
        EXPECT_NEAR(gained, leadLaunch * c.strength, 1e-3f) << c.right << c.left;
        // Removes the racer so that the next row's racer has the scene to itself.
        scene.destroy(anim.gameObject());
        scene.runFrames(1);
    }
}

TEST_F(StartTest, RisesIntoTheSetPositionAfterItsOwnDelay) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    // Even with no delay the rise is not immediate: the flag is still false after the call and
    // turns true in the next frame.
    anim.getInSetPositionDelay = 0.0f;
    anim.GetInSetPosition();
    EXPECT_FALSE(anim.upInSet);
    scene.runFrames(1);
    EXPECT_TRUE(anim.upInSet);
    // The animator learns of the flag in the physics step, not from the routine that sets it.
    anim.HandlePhysics();
    EXPECT_TRUE(anim.animator->getBool("upInSet"));
}

TEST_F(StartTest, BlockPedalsFollowTheFeetAndAKickSendsTheBlockUpAndBack) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    engine::GameObject& blockObject = scene.createObject("block");
    auto& block = blockObject.addComponent<game::StartingBlockController>();
    block.rb = &blockObject.addComponent<engine::RigidBody>();
    block.rb->setUseGravity(false);
    block.rightPedal = &scene.createObject("rightPedal", &blockObject);
    block.leftPedal = &scene.createObject("leftPedal", &blockObject);
    block.rightPedal->setLocalPosition({0.0f, 0.3f, 0.0f});
    // The pedal takes the foot's x and z and keeps its own height: 0.3 remains although the foot
    // is at 2.
    anim.rightFootBone->setPosition({1.5f, 2.0f, -3.0f});
    block.adjustPedals(anim);
    EXPECT_EQ(block.rightPedal->position(), (engine::Vec3{1.5f, 0.3f, -3.0f}));

    block.addLaunchForce();
    scene.runFrames(2);
    EXPECT_GT(block.rb->velocity().y, 0.0f);
    // Backwards is negative z, since the racers run towards positive z. With gravity off, the
    // upward speed also comes from the kick.
    EXPECT_LT(block.rb->velocity().z, 0.0f);
    EXPECT_NEAR(block.rb->angularVelocity().z, 0.0f, 1e-3f);
    EXPECT_EQ(block.kicks, 1);
}

}  // namespace
