/*
 * Pins down the numbers of the running model: parameters derived from the stats, the switch from
 * blocks to running, lean, power, speed limits, energy cost and the correction of ghosts toward
 * their recording. Each test makes a racer through the fixture, sets the few fields that matter,
 * calls one model method directly and compares the result. The derived fixtures put the racer in
 * Run mode first. The expected values are worked out by hand, so changing a constant in the model
 * means working them out again here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RacerFixture.h"
#include "game/sim/RacerFootV2.h"

namespace {

using game::PlayerAnimationV2;
using game::RaceVocabulary;

class RunningModelTest : public sim_test::RacerFixture {};

TEST_F(RunningModelTest, InitDerivesTheParametersFromTheStats) {
    PlayerAnimationV2& anim = makeRacer("Player");
    EXPECT_NEAR(anim.maxPower, 2.846263f * 0.6f, 1e-5f);
    EXPECT_NEAR(anim.driveModifier, 0.88f * std::pow(0.5f, 0.25f), 1e-6f);
    // 0.5 to the power 0.25 is about 0.8409, and 0.88 times that gives 0.7400. SpeedCapTest sets
    // this rounded value by hand.
    EXPECT_NEAR(anim.driveModifier, 0.74f, 0.001f);
    EXPECT_FLOAT_EQ(anim.leanThreshold, 0.825f);
    EXPECT_FLOAT_EQ(anim.torsoAngle_upright, 320.0f);
    EXPECT_EQ(anim.torsoAngle_max, 355.0f);
    EXPECT_FLOAT_EQ(anim.cruise, 1.0f);
    EXPECT_FLOAT_EQ(anim.energyCost_base, PlayerAnimationV2::step * 70.0f);
    EXPECT_FLOAT_EQ(anim.setPositionWeightDecreaseSpeed, 3.0f * 0.95f * PlayerAnimationV2::step);
    EXPECT_TRUE(anim.isPlayer);
    EXPECT_TRUE(anim.canFalseStart);
    // The delay varies with the stats, so only its range is checked here;
    // SetDelayRepeatsForTheSameStats checks that it repeats.
    EXPECT_GE(anim.getInSetPositionDelay, 0.0f);
    EXPECT_LE(anim.getInSetPositionDelay, 0.3f);
}

TEST_F(RunningModelTest, FitnessAndTurnoverGiveTheCurveEnergyModifiers) {
    struct Case {
        float fitness;
        float turnover;
        float fitnessModifier;
        float turnoverModifier;
    };
    // The fitness modifier is 1 at 1.1 and 1.3 but 0.7 at 0.8 and 0.5. Turnover does not act in
    // one direction: 1.02 gives 0.85, while 1.0 and 1.05 both give 1.
    for (const Case c : {Case{1.1f, 1.02f, 1.0f, 0.85f}, Case{1.3f, 1.0f, 1.0f, 1.0f},
                         Case{0.8f, 1.05f, 0.7f, 1.0f}, Case{0.5f, 1.0f, 0.7f, 1.0f}}) {
        PlayerAnimationV2& anim = makeRacer("Bot");
        anim.attributes->FITNESS = c.fitness;
        anim.attributes->TURNOVER = c.turnover;
        // The stats were changed after the racer was made, so init has to run again to derive the
        // modifiers from them.
        anim.init(RaceVocabulary::RACE_EVENT_400M);
        EXPECT_NEAR(anim.energyModifier_v2pt02_fitness, c.fitnessModifier, 1e-6f) << c.fitness;
        EXPECT_NEAR(anim.energyModifier_v2pt02_turnover, c.turnoverModifier, 1e-6f) << c.turnover;
    }
}

TEST_F(RunningModelTest, RacerKindComesFromTheTag) {
    // The mode is set before the racer is made, because canFalseStart is already settled when
    // makeRacer returns.
    race.mode = RaceVocabulary::RACE_MODE_REPLAY;
    PlayerAnimationV2& replayed = makeRacer("Player");
    EXPECT_FALSE(replayed.canFalseStart);
    race.mode = RaceVocabulary::RACE_MODE_LIVE;
    PlayerAnimationV2& bot = makeRacer("Bot", RaceVocabulary::RACE_EVENT_110MH);
    EXPECT_TRUE(bot.isBot);
    // A bot keeps this flag false even in the 110 m hurdles, so the flag does not simply mirror
    // the event.
    EXPECT_FALSE(bot.isRunningHurdleEvent);
    PlayerAnimationV2& ghost = makeRacer("Ghost");
    EXPECT_FALSE(ghost.isBot);
    EXPECT_FALSE(ghost.isPlayer);
}

// The delay must be a function of the stats and not of a running random state, or two equal racers
// would settle at different times.
TEST_F(RunningModelTest, SetDelayRepeatsForTheSameStats) {
    PlayerAnimationV2& a = makeRacer("Bot");
    PlayerAnimationV2& b = makeRacer("Bot");
    EXPECT_EQ(a.getInSetPositionDelay, b.getInSetPositionDelay);
}

TEST_F(RunningModelTest, FirstInputInTheBlocksSwitchesToRunAndIsAFalseStartOnlyForTheLivePlayer) {
    struct Case {
        const char* tag;
        int tick;
        int falseStarts;
    };
    // For the live player ticks 0 and 1 count as false starts and tick 2 is the first legal one.
    // Bots and ghosts start at tick 0 without a penalty.
    for (const Case c : {Case{"Player", 0, 1}, Case{"Player", 1, 1}, Case{"Player", 2, 0},
                         Case{"Bot", 0, 0}, Case{"Ghost", 0, 0}}) {
        // The race is shared by all the cases, so the count of the previous one has to be cleared.
        race.falseStarts = 0;
        PlayerAnimationV2& anim = makeRacer(c.tag);
        anim.leftInput = true;
        anim.applyInput(c.tick);
        EXPECT_EQ(anim.mode, PlayerAnimationV2::Run) << c.tag;
        EXPECT_EQ(race.falseStarts, c.falseStarts) << c.tag << " at tick " << c.tick;
        EXPECT_FALSE(anim.launchFlag) << "the launch waits for the next running tick";
    }
}

TEST_F(RunningModelTest, LaunchFiresOnceFromTheFirstRunningInput) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    anim.attributes->lane = 3;
    // Starting in Run skips the step out of the blocks, so this first input launches at once.
    anim.mode = PlayerAnimationV2::Run;
    anim.leftInput = true;
    anim.applyInput(5);
    EXPECT_TRUE(anim.launchFlag);
    EXPECT_EQ(race.kickedLane, 3);
    EXPECT_TRUE(anim.isRoutineRunning("launch"));
    // Clearing the lane makes a second launch visible: it would write 3 again.
    race.kickedLane = 0;
    anim.rightInput = true;
    anim.applyInput(6);
    EXPECT_EQ(race.kickedLane, 0);
}

// Holds a racer already in Run mode. The pointer refers to the object that makeRacer returned and
// does not own it.
class LeanTest : public RunningModelTest {
  protected:
    void SetUp() override {
        anim = &makeRacer("Player");
        anim->mode = PlayerAnimationV2::Run;
    }
    PlayerAnimationV2* anim = nullptr;
};

TEST_F(LeanTest, HeldLegsLeanForwardAndReleasedLegsStraightenWithinBounds) {
    struct Case {
        bool right;
        bool left;
        float perStep;
    };
    // At 90 steps a second these are 69 units a second with both legs held, half of that (34.5)
    // with one, and 70.5 back with none.
    for (const Case c : {Case{true, true, 0.76666672f}, Case{true, false, 0.38333336f},
                         Case{false, false, -0.78333336f}}) {
        // Each case measures one step from zero; without the reset the tilts would add up.
        anim->zTilt = 0.0f;
        anim->rightInput = c.right;
        anim->leftInput = c.left;
        anim->adjustRotation();
        EXPECT_NEAR(anim->zTilt, c.perStep, 1e-6f);
    }
    anim->rightInput = anim->leftInput = true;
    // 200 steps are more than enough: about 60 reach the upper bound at 0.767 a step, and the way
    // back over 90 units takes about 115 at 0.783.
    for (int i = 0; i < 200; ++i) {
        anim->adjustRotation();
    }
    EXPECT_EQ(anim->zTilt, 45.0f);
    EXPECT_EQ(anim->leanWeight, 1.0f);
    anim->rightInput = anim->leftInput = false;
    for (int i = 0; i < 200; ++i) {
        anim->adjustRotation();
    }
    EXPECT_EQ(anim->zTilt, -45.0f);
    EXPECT_EQ(anim->leanWeight, 0.0f);
}

TEST_F(LeanTest, RootBoneFollowsTheTiltAndTheHurdleInputFreezesIt) {
    const engine::Quat rest = anim->root->localRotation();
    anim->rightInput = anim->leftInput = true;
    for (int i = 0; i < 10; ++i) {
        anim->adjustRotation();
    }
    // Forward tilt pitches the root forward from its rest pose by the same angle.
    const engine::Quat expected = rest * engine::angleAxis(anim->zTilt, engine::kRight);
    // For unit quaternions a dot product of 1 means the same orientation, which avoids comparing
    // four components.
    EXPECT_NEAR(glm::dot(anim->root->localRotation(), expected), 1.0f, 1e-5f);

    const float before = anim->zTilt;
    const float weight = anim->leanWeight;
    // Both legs are still held, so without the freeze this step would tilt the racer further.
    anim->hurdleInput = true;
    anim->adjustRotation();
    EXPECT_EQ(anim->zTilt, before);
    EXPECT_EQ(anim->leanWeight, weight);
}

// The setup is neutral: a torso angle of 330 is above the upright 320 and a lean of 0.5 is below
// the 0.825 threshold, so neither reduces power. Each check can then disturb one factor and put it
// back.
class PowerTest : public RunningModelTest {
  protected:
    void SetUp() override {
        anim = &makeRacer("Player");
        anim->mode = PlayerAnimationV2::Run;
        anim->torsoAngle = 330.0f;
        anim->rightFootScript->leanMagnitude = 0.5f;
    }
    PlayerAnimationV2* anim = nullptr;
};

TEST_F(PowerTest, FactorsOfLeanTorsoCurveAndBothFeetDown) {
    anim->applyPowerModifiers();
    EXPECT_FLOAT_EQ(anim->power, anim->maxPower);

    anim->rightFootScript->groundContact = anim->leftFootScript->groundContact = true;
    anim->applyPowerModifiers();
    EXPECT_FLOAT_EQ(anim->power, anim->maxPower * 0.2f);
    anim->rightFootScript->groundContact = anim->leftFootScript->groundContact = false;

    anim->rightFootScript->leanMagnitude = 1.0f;
    anim->applyPowerModifiers();
    // 0.825 to the eighth power is about 0.215, so a full lean costs nearly four fifths of the
    // power.
    EXPECT_FLOAT_EQ(anim->power, anim->maxPower * std::pow(0.825f, 8.0f));
    anim->rightFootScript->leanMagnitude = 0.5f;

    anim->torsoAngle = 300.0f;
    anim->applyPowerModifiers();
    // 300 / 320 leaves 0.9375 of full power, a linear loss below the upright angle.
    EXPECT_FLOAT_EQ(anim->power, anim->maxPower * 300.0f / 320.0f);
}

TEST_F(PowerTest, FatigueJumpsUpBelowTheBurnoutThreshold) {
    // The threshold lies between the two energies tried. At 20.5 the factor is about 0.27; at 19.5
    // the energy term is replaced by 50 and the factor rises to about 0.64.
    anim->energy = 20.5f;
    anim->applyPowerModifiers();
    EXPECT_FLOAT_EQ(anim->power, anim->maxPower * std::pow(20.5f / 80.0f, 0.95f));
    anim->energy = 19.5f;
    anim->applyPowerModifiers();
    // At a standstill the burnout factor has not begun to sink: E is 50.
    EXPECT_FLOAT_EQ(anim->power, anim->maxPower * std::pow(50.0f / 80.0f, 0.95f));
    anim->speedHoriz = 27.0f;
    // The burnout factor is state that applyPowerModifiers moves a little at each call, hence the
    // many calls at speed. It settles at one half. The standstill check above has to come first,
    // while the factor is still untouched.
    for (int i = 0; i < 20000; ++i) {
        anim->applyPowerModifiers();
    }
    EXPECT_NEAR(anim->energyBurnoutMod, 0.5f, 1e-3f);
}

class SpeedCapTest : public RunningModelTest {
  protected:
    void SetUp() override {
        anim = &makeRacer("Player");
        anim->mode = PlayerAnimationV2::Run;
        anim->driveModifier = 0.74f;
        anim->speedHoriz_lastFrame = 20.0f;
    }
    // Sets speedHoriz to match the velocity, since no physics step runs here to do it, then
    // returns the body's velocity after the limits.
    engine::Vec3 capped(const engine::Vec3& v) {
        anim->rb->setVelocity(v);
        anim->speedHoriz = std::sqrt(v.x * v.x + v.z * v.z);
        anim->applySpeedModifiers();
        return anim->rb->velocity();
    }
    PlayerAnimationV2* anim = nullptr;
};

TEST_F(SpeedCapTest, HorizontalSpeedIsHeldNearThePreviousStep) {
    struct Case {
        engine::Vec3 in;
        engine::Vec3 out;
    };
    // Against a previous speed of 20 the allowed band runs from 19 to 20.37, the 0.37 being half
    // of driveModifier. Upward speed is cut to 2 while falling speed passes. Backward motion
    // becomes zero instead of being raised to 19. The table holds only while applySpeedModifiers
    // leaves speedHoriz_lastFrame at 20.
    for (const Case& c : {Case{{0.0f, 0.0f, 21.0f}, {0.0f, 0.0f, 20.37f}},
                          Case{{0.0f, 0.0f, 18.0f}, {0.0f, 0.0f, 19.0f}},
                          Case{{0.0f, 0.0f, 19.5f}, {0.0f, 0.0f, 19.5f}},
                          Case{{0.0f, 3.0f, 19.5f}, {0.0f, 2.0f, 19.5f}},
                          Case{{0.0f, -30.0f, 19.5f}, {0.0f, -30.0f, 19.5f}},
                          Case{{0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}}}) {
        const engine::Vec3 out = capped(c.in);
        EXPECT_NEAR(out.x, c.out.x, 1e-4f);
        EXPECT_NEAR(out.y, c.out.y, 1e-4f);
        EXPECT_NEAR(out.z, c.out.z, 1e-4f) << c.in.z;
    }
}

class EnergyTest : public RunningModelTest {};

TEST_F(EnergyTest, StrikeCostGrowsWithSpeedAndNeverGoesBelowItsFloor) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    anim.updateEnergy(0.0f, 1.0f);
    // Even at zero speed a strike costs 0.1, the floor of the cost.
    EXPECT_FLOAT_EQ(anim.energy, 99.9f);
    const float fast = anim.energy;
    anim.updateEnergy(27.0f, 2.0736f);
    // At 27 units/s with the reference bonus and fitness 1 the cost is the base cost.
    EXPECT_NEAR(fast - anim.energy, anim.energyCost_base, 1e-4f);
    // The emc object carries its own copy of the energy, which must follow each update.
    EXPECT_EQ(anim.emc->energy, anim.energy);
    // 0.05 is less than the smallest cost of 0.1, so the subtraction would go negative without the
    // clamp at zero.
    anim.energy = 0.05f;
    anim.updateEnergy(30.0f, 0.2f);
    EXPECT_EQ(anim.energy, 0.0f);
}

// Gives the ghost a recording of 100 ticks in which slot 50 alone holds motion. The tests start
// from velocities and positions that differ from it, so that every correction shows.
class GhostCorrectionTest : public RunningModelTest {
  protected:
    void SetUp() override {
        ghost = &makeRacer("Ghost");
        ghost->mode = PlayerAnimationV2::Run;
        game::PlayerAttributes& a = *ghost->attributes;
        // The length is kept both in the attributes and in the racer, and the two have to agree.
        a.pathLength = ghost->pathLength = 100;
        (*a.velMagPath)[50] = 20.0f;
        (*a.velPathY)[50] = -0.5f;
        (*a.posPathY)[50] = 0.25f;
        (*a.posPathZ)[50] = 40.0f;
        ghost->oc->trackSegment = game::OrientationController::SEGMENT_HOME_STRAIGHT;
    }
    PlayerAnimationV2* ghost = nullptr;
};

TEST_F(GhostCorrectionTest, SpeedBecomesTheRecordedSpeedInTheCurrentDirection) {
    ghost->rb->setVelocity({0.0f, 0.0f, 10.0f});
    // A finish 470 units ahead keeps the ghost in the gentle correction, not the exact placement
    // used near the line.
    race.finish = {0.0f, 0.0f, 500.0f};
    ghost->gameObject().setPosition({3.0f, 1.0f, 30.0f});
    ghost->setPositionAndVelocity(50);
    const engine::Vec3 v = ghost->rb->velocity();
    EXPECT_FLOAT_EQ(v.z, 20.0f);
    EXPECT_FLOAT_EQ(v.y, -0.5f);
    // Far from the finish it is pulled 1/90 of the way toward its recorded height and z.
    const engine::Vec3 p = ghost->gameObject().position();
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_NEAR(p.z, 30.0f + 10.0f * PlayerAnimationV2::step, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f - 0.75f * PlayerAnimationV2::step, 1e-5f);
}

TEST_F(GhostCorrectionTest, NearTheFinishItIsPutExactlyOnItsRecord) {
    ghost->rb->setVelocity({0.0f, 0.0f, 0.05f});
    // The finish is 1.5 units ahead, near enough for the height and z to be copied outright. The x
    // of 3 stays as it was.
    race.finish = {3.0f, 1.0f, 31.5f};
    ghost->gameObject().setPosition({3.0f, 1.0f, 30.0f});
    ghost->setPositionAndVelocity(50);
    // Almost standing: the speed becomes 100 times its current speed, below the record.
    EXPECT_FLOAT_EQ(ghost->rb->velocity().z, 5.0f);
    EXPECT_EQ(ghost->gameObject().position(), (engine::Vec3{3.0f, 0.25f, 40.0f}));
}

TEST_F(GhostCorrectionTest, PastItsRecordingNothingIsCorrectedButTheLeanLock) {
    ghost->attributes->leanLockTick = 60;
    ghost->rb->setVelocity({0.0f, 0.0f, 7.0f});
    // Slots run from 0 to 99, so tick 100 is the first one past the recording and the speed of 7
    // stays.
    ghost->setPositionAndVelocity(100);
    EXPECT_EQ(ghost->rb->velocity().z, 7.0f);
    EXPECT_TRUE(ghost->leanLock);
    // The lock is worked out anew at each call: tick 100 is after leanLockTick and sets it, tick
    // 60 equals it and clears it again.
    ghost->setPositionAndVelocity(60);
    EXPECT_FALSE(ghost->leanLock);
}

}  // namespace
