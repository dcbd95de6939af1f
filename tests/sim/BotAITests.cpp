/*
 * Steps a bot's input generator by hand and checks the key presses, timers and flags it leaves
 * behind. Most tests build a bot with makeBot, pass the reaction gate with react, and then use
 * drive to feed consecutive ticks while speed, torso angle, energy or race time are set directly
 * on the racer. The results are read from the input paths in the racer's attribute record, which
 * the bot writes and the racer later reads. Random values are checked by replaying the draws on a
 * second generator with the same seed. The hurdle tests add probe targets to a lane, and the last
 * test swaps the manual ticks for the real race loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "RacerFixture.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/random/Random.h"
#include "game/race/RaceManager.h"
#include "game/sim/Bot_AI.h"
#include "game/sim/ProbeTarget.h"

namespace {

using game::Bot_AI;
using game::PlayerAnimationV2;
using game::RaceEvent;
using game::RaceVocabulary;

// makeBot reseeds the shared generator with this value, so a reference generator built from it
// replays the same draws in the same order.
constexpr std::int32_t kSeed = 4242;
// Default stats: TURNOVER 1 (no cadence factor), KNEE_DOMINANCE 1 (upright 320).
constexpr float kDefaultPower = 2.846263f;
// Event tuning subtracts its own drop from this angle. The 100 m takes off 7.5, so its bot counts
// as upright at 312.5, and a smaller angle means more upright.
constexpr float kRacerUpright = 320.0f;
// Comfortably above the bot's upright angle in every event: the bot stays in its drive phase.
constexpr float kDriveLean = 340.0f;

/// (value, ticks) runs of a path over [from, to).
using Runs = std::vector<std::pair<std::int32_t, int>>;
// A new run is opened with zero ticks and then counted by the shared increment, so the first tick
// of a run and the later ones take the same path. The entries 1, 1, 0 become {1, 2}, {0, 1}. The
// end is exclusive, and an empty range gives no runs.
Runs runsOf(const std::vector<std::int32_t>& path, int from, int to) {
    Runs runs;
    for (int t = from; t < to; ++t) {
        const std::int32_t v = path[static_cast<std::size_t>(t)];
        if (runs.empty() || runs.back().first != v) {
            runs.emplace_back(v, 0);
        }
        ++runs.back().second;
    }
    return runs;
}

// The anim and att pointers follow the bot made last. A test that makes several bots in a loop
// must finish its checks on one before it makes the next, because left(), right() and hurdle()
// then read the new record.
class BotAITest : public sim_test::RacerFixture {
  protected:
    /// A bot racer with its generator, initialised as the race setup does: racer init,
    /// generator init from a known seed, racer init again.
    Bot_AI& makeBot(RaceEvent event = RaceVocabulary::RACE_EVENT_100M, float difficulty = 1.0f,
                    int leadLeg = 1) {
        PlayerAnimationV2& racer = makeRacer("Bot", event);
        racer.attributes->leadLeg = leadLeg;
        Bot_AI& ai = racer.gameObject().addComponent<Bot_AI>();
        ai.raceManager = &race;
        // Reseeding has to come directly before init, since the tests rely on the reaction time
        // being the first draw from the seed.
        engine::sharedRandom().reseed(kSeed);
        ai.init(difficulty);
        anim = &racer;
        att = racer.attributes;
        return ai;
    }

    /// Past the gun and the reaction: the next runAI generates inputs.
    void react(Bot_AI& ai) {
        // Ten seconds lies beyond the longest reaction time these tests use, about 0.69 s at
        // difficulty 0.65. The call for tick 0 only sets the reaction flag and writes no input,
        // which is why callers go on from tick 1. A failed assertion here leaves this helper, not
        // the calling test.
        race.raceTime = 10.0f;
        ai.runAI(0);
        ASSERT_TRUE(ai.reaction);
    }

    /// runAI for ticks [from, to] with the racer's torso angle held at `torso`.
    void drive(Bot_AI& ai, int from, int to, float torso) {
        // Both ends are inclusive, unlike the range of runsOf. The angle is written again before
        // each call, so a tick sees the requested posture whatever happened to it in the tick
        // before.
        for (int t = from; t <= to; ++t) {
            anim->torsoAngle = torso;
            ai.runAI(t);
        }
    }

    const std::vector<std::int32_t>& left() const { return *att->leftInputPath; }
    const std::vector<std::int32_t>& right() const { return *att->rightInputPath; }
    const std::vector<std::int32_t>& hurdle() const { return *att->hurdleInputPath; }

    PlayerAnimationV2* anim = nullptr;
    game::PlayerAttributes* att = nullptr;
};

// The bounds follow from the formula in the loop. At difficulty 0.8 the upper draw limit is (2 -
// 0.1074) / 10 + 0.01 = 0.1993, and the factor 1.2^4 = 2.0736 stretches the range 0.01..0.1993 to
// 0.0207..0.4132. Weaker bots therefore react later and with more spread.
TEST_F(BotAITest, InitDerivesTheFactorsAndDrawsTheReactionTimeInItsBounds) {
    struct Case {
        float difficulty;
        float earliest;
        float latest;
    };
    for (const Case c :
         {Case{1.0f, 0.01f, 0.11f}, Case{0.65f, 0.0332f, 0.6931f}, Case{0.8f, 0.0207f, 0.4132f}}) {
        const float d = c.difficulty;
        Bot_AI& ai = makeBot(RaceVocabulary::RACE_EVENT_100M, d);
        EXPECT_FLOAT_EQ(ai.cadenceModifier, 1.0f);
        EXPECT_FLOAT_EQ(ai.quicknessModifier, std::pow(d, 0.3f));
        EXPECT_FLOAT_EQ(ai.powerModifier, d * d);
        EXPECT_FLOAT_EQ(anim->quicknessMod, std::pow(d, 0.3f));
        EXPECT_FLOAT_EQ(anim->powerMod, d * d);
        // The last factor, 1.1, belongs to the 100 m tuning and not to the difficulty. At 0.8 this
        // gives 2.846263 * 0.64 * 1.1 = 2.00377.
        EXPECT_NEAR(att->POWER, kDefaultPower * d * d * 1.1f, 1e-5f) << d;
        EXPECT_FLOAT_EQ(ai.modifierCapSpeed, d * 23.0f);
        EXPECT_FLOAT_EQ(ai.transitionPivotSpeed, 200.0f);
        EXPECT_EQ(ai.freeTicks, 2700.0f);
        EXPECT_EQ(ai.downTicks, 1000.0f);
        EXPECT_EQ(ai.tickRate, 100);
        EXPECT_FALSE(ai.reaction || ai.topEndFlag || ai.forward || ai.maintenanceFlag);
        EXPECT_EQ(ai.leftInputPath, att->leftInputPath) << "the record's own arrays";

        // The reaction time is the first draw after the seed.
        engine::Random expected(kSeed);
        const float latest = (2.0f - std::pow(d, 10.0f)) / 10.0f + 0.01f;
        EXPECT_EQ(ai.reactionTime, expected.range(0.01f, latest) * std::pow(2.0f - d, 4.0f));
        // Only the reaction time is looked at after these repeated inits. The tolerance of 1e-4
        // covers the table bounds, which are rounded to four decimals.
        for (std::int32_t seed = 0; seed < 200; ++seed) {
            engine::sharedRandom().reseed(seed);
            ai.init(d);
            ASSERT_GE(ai.reactionTime, c.earliest - 1e-4f) << d << " seed " << seed;
            ASSERT_LE(ai.reactionTime, c.latest + 1e-4f) << d << " seed " << seed;
        }
    }
}

// The race setup initialises the racer again after the bot, which puts both modifiers on the racer
// back to 1. The difficulty still counts because it was multiplied into POWER in the record, from
// which maxPower is worked out again: 2.846263 * 0.64 * 1.1 * 0.6 = 1.2023.
TEST_F(BotAITest, SecondRacerInitKeepsOnlyTheScaledPower) {
    Bot_AI& ai = makeBot(RaceVocabulary::RACE_EVENT_100M, 0.8f);
    anim->init(RaceVocabulary::RACE_EVENT_100M);
    EXPECT_EQ(anim->quicknessMod, 1.0f);
    EXPECT_EQ(anim->powerMod, 1.0f);
    EXPECT_NEAR(anim->maxPower, kDefaultPower * 0.64f * 1.1f * 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(ai.powerModifier, 0.64f);
}

// With lead leg 1 the right leg starts pressed with a 1000 unit duration, while the left starts
// released, 810 units into its 2700. Lead leg 0 swaps the sides. The row with 2 shows that a value
// other than 0 can still mean the same as 1.
TEST_F(BotAITest, LeadLegAndTurnoverSetTheLegPhases) {
    struct Case {
        int leadLeg;
        float turnover;
        std::int32_t left, right;
        float frequencyLeft, frequencyRight, passedLeft, passedRight;
    };
    // TURNOVER 1.05: cadence factor 1.05^0.01 = 1.000488, so every duration is 0.05 % shorter.
    for (const Case c : {Case{1, 1.0f, 0, 1, 2700.0f, 1000.0f, 810.0f, 0.0f},
                         Case{0, 1.0f, 1, 0, 1000.0f, 2700.0f, 0.0f, 810.0f},
                         Case{2, 1.0f, 0, 1, 2700.0f, 1000.0f, 810.0f, 0.0f},
                         Case{1, 1.05f, 0, 1, 2698.683f, 999.512f, 809.756f, 0.0f},
                         Case{0, 1.05f, 1, 0, 999.512f, 2698.683f, 0.0f, 809.756f}}) {
        Bot_AI& ai = makeBot(RaceVocabulary::RACE_EVENT_100M, 1.0f, c.leadLeg);
        att->TURNOVER = c.turnover;
        // The cadence factor is taken from TURNOVER during init, so the bot must be initialised
        // again after the record has changed.
        ai.init(1.0f);
        EXPECT_EQ(ai.inputLeft, c.left) << c.leadLeg;
        EXPECT_EQ(ai.inputRight, c.right) << c.leadLeg;
        EXPECT_NEAR(ai.frequencyLeft, c.frequencyLeft, 1e-3f) << c.leadLeg << " " << c.turnover;
        EXPECT_NEAR(ai.frequencyRight, c.frequencyRight, 1e-3f) << c.leadLeg << " " << c.turnover;
        EXPECT_NEAR(ai.ticksPassedLeft, c.passedLeft, 1e-3f) << c.leadLeg << " " << c.turnover;
        EXPECT_NEAR(ai.ticksPassedRight, c.passedRight, 1e-3f) << c.leadLeg << " " << c.turnover;
    }
}

// Each row pairs an event with the drop from 320 and the stats it writes. For the 400 m the
// upright angle is 320 - 23.5 = 296.5 and POWER is 2.846263 * 0.81 * 1.05. The rows with a lower
// KNEE_DOMINANCE still subtract from the same 320, so that stat does not shift the bot's angle
// here.
TEST_F(BotAITest, EventTuningSetsPostureAndPaceAndTheRecordsStats) {
    struct Case {
        RaceEvent event;
        float uprightDrop;
        float pace;  // < 0: drawn in 0.65..0.85
        float energyThreshold;
        float cruise, powerFactor, kneeDominance;
    };
    constexpr float d = 0.9f;
    for (const Case c : {
             Case{RaceVocabulary::RACE_EVENT_60M, 6.5f, 0.95f, 0.0f, 0.55f, 1.1f, 0.9f},
             Case{RaceVocabulary::RACE_EVENT_100M, 7.5f, 0.95f, 0.0f, 0.6f, 1.1f, 1.0f},
             Case{RaceVocabulary::RACE_EVENT_110MH, 7.5f, 0.95f, 0.0f, 0.6f, 1.1f, 1.0f},
             Case{RaceVocabulary::RACE_EVENT_200M, 6.5f, 0.95f, 75.0f, 0.75f, 1.1f, 0.9f},
             Case{RaceVocabulary::RACE_EVENT_400M, 23.5f, -1.0f, 75.0f, 0.75f, 1.05f, 0.95f},
             Case{RaceVocabulary::RACE_EVENT_400MH, 23.5f, -1.0f, 75.0f, 0.75f, 1.05f, 0.95f},
         }) {
        Bot_AI& ai = makeBot(c.event, d);
        EXPECT_FLOAT_EQ(ai.torsoAngle_upright, kRacerUpright - c.uprightDrop) << c.event;
        EXPECT_EQ(ai.torsoAngle_back, ai.torsoAngle_upright) << c.event;
        if (c.pace < 0.0f) {
            EXPECT_GE(ai.pace, 0.65f) << c.event;
            EXPECT_LE(ai.pace, 0.85f) << c.event;
        } else {
            EXPECT_EQ(ai.pace, c.pace) << c.event;
        }
        EXPECT_EQ(ai.energyThreshold, c.energyThreshold) << c.event;
        EXPECT_EQ(att->CRUISE, c.cruise) << c.event;
        EXPECT_NEAR(att->POWER, kDefaultPower * d * d * c.powerFactor, 1e-5f) << c.event;
        EXPECT_FLOAT_EQ(att->KNEE_DOMINANCE, c.kneeDominance) << c.event;
    }
}

// At difficulty 1 the squared difficulty is also 1, so an unchanged POWER shows that no event
// factor such as 1.1 was applied.
TEST_F(BotAITest, AnUnknownEventOnlyCopiesTheUprightAngleToTheLeanLockAngle) {
    Bot_AI& ai = makeBot(RaceVocabulary::TOTAL_SCORE_EVENT, 1.0f);
    EXPECT_EQ(ai.torsoAngle_upright, 0.0f);
    EXPECT_EQ(ai.torsoAngle_back, 0.0f);
    EXPECT_EQ(att->CRUISE, 0.75f);
    EXPECT_FLOAT_EQ(att->POWER, kDefaultPower);
}

TEST_F(BotAITest, EventTuningSpendsTheSharedGeneratorsDrawsAsEachEventNeeds) {
    // After the reaction draw: the 200 m drops four draws, the 400 m events average four for
    // the pace, the others take none.
    const auto nextDrawAfterInit = [this](RaceEvent event) {
        // makeBot starts from the same seed on each call, so the next raw draw shows how many
        // values init has consumed.
        makeBot(event);
        return engine::sharedRandom().nextU32();
    };
    engine::Random reference(kSeed);
    static_cast<void>(reference.range(0.01f, 0.11f));
    // The peek is made on a copy. Drawing from reference itself would shift the four pace draws
    // that follow by one.
    const std::uint32_t afterReaction = engine::Random(reference).nextU32();
    float paceSum = 0.0f;
    for (int i = 0; i < 4; ++i) {
        paceSum += reference.range(0.65f, 0.85f);
    }
    const std::uint32_t afterFourMore = reference.nextU32();

    // A match with afterReaction means that init drew nothing beyond the reaction time. One extra
    // draw in the tuning would change this value, and with it the outcome of a seeded race.
    EXPECT_EQ(nextDrawAfterInit(RaceVocabulary::RACE_EVENT_100M), afterReaction);
    EXPECT_EQ(nextDrawAfterInit(RaceVocabulary::RACE_EVENT_60M), afterReaction);
    EXPECT_EQ(nextDrawAfterInit(RaceVocabulary::RACE_EVENT_110MH), afterReaction);
    EXPECT_EQ(nextDrawAfterInit(RaceVocabulary::RACE_EVENT_200M), afterFourMore);
    EXPECT_EQ(nextDrawAfterInit(RaceVocabulary::RACE_EVENT_400MH), afterFourMore);
    Bot_AI& ai = makeBot(RaceVocabulary::RACE_EVENT_400M);
    // Exact equality holds only if the bot sums its four draws in the same order and then divides,
    // because float addition depends on the order.
    EXPECT_EQ(ai.pace, paceSum / 4.0f);
}

// Walks the race time up to, onto and just past the reaction time. Equality does not count as a
// reaction, and the tick that notices it still writes nothing, so the first press appears one tick
// later, at tick 7.
TEST_F(BotAITest, WritesNoPathEntryBeforeTheReaction) {
    Bot_AI& ai = makeBot(RaceVocabulary::RACE_EVENT_100M, 0.65f);
    const float reactionTime = ai.reactionTime;
    race.raceTime = 0.0f;
    for (int t = 0; t < 5; ++t) {
        ai.runAI(t);
    }
    race.raceTime = reactionTime;
    ai.runAI(5);
    EXPECT_FALSE(ai.reaction) << "the race time must pass the reaction time";
    race.raceTime = reactionTime + 0.01f;
    ai.runAI(6);
    EXPECT_TRUE(ai.reaction);
    for (int t = 0; t <= 6; ++t) {
        EXPECT_EQ(left()[t] + right()[t] + hurdle()[t], 0) << "tick " << t;
    }
    EXPECT_EQ(ai.ticksPassedLeft, 810.0f) << "timers stand still until the reaction";
    anim->torsoAngle = kDriveLean;
    ai.runAI(7);
    EXPECT_EQ(right()[7], 1) << "the lead leg presses in the first generated tick";
    EXPECT_EQ(left()[7], 0);
}

// A leg changes state once its counter, raised by the tick rate each tick, has covered the
// duration, so the run lengths are rounded up. At rate 110 a press lasts 1000 / 110 = 9.09, so 10
// ticks, and a release 2700 / 110 = 24.5, so 25 ticks. A curve lowers the rate at speed 28 from
// 110 to 100.
TEST_F(BotAITest, LegsPressAndReleaseForTheirDurationsAtTheSpeedsTickRate) {
    struct Case {
        float speed;
        bool onCurve;
        int tickRate;
        int press, release;
    };
    for (const Case c : {Case{0.0f, false, 50, 20, 54}, Case{2.9f, false, 50, 20, 54},
                         Case{28.0f, false, 110, 10, 25}, Case{27.5f, false, 108, 10, 25},
                         Case{28.0f, true, 100, 10, 27}, Case{40.0f, false, 120, 9, 23}}) {
        for (const int leadLeg : {1, 0}) {
            Bot_AI& ai = makeBot(RaceVocabulary::RACE_EVENT_100M, 1.0f, leadLeg);
            react(ai);
            anim->speedHoriz = c.speed;
            anim->onCurve = c.onCurve;
            constexpr int kFirst = 1;
            constexpr int kTicks = 200;
            drive(ai, kFirst, kFirst + kTicks - 1, kDriveLean);
            EXPECT_EQ(ai.tickRate, c.tickRate) << c.speed;

            // The lead leg starts pressed; the other starts 810 units into a release.
            const int firstRelease = static_cast<int>(std::ceil((2700.0f - 810.0f) / c.tickRate));
            Runs lead{{1, c.press}};
            Runs other{{0, firstRelease}};
            // Builds the expected pattern by alternating 1 and 0 until the window is full. The
            // last run is cut to the ticks that remain, just as runsOf stops counting at the end
            // of its range.
            for (Runs* runs : {&lead, &other}) {
                int total = runs->front().second;
                while (total < kTicks) {
                    const std::int32_t v = 1 - runs->back().first;
                    const int length = std::min(v == 1 ? c.press : c.release, kTicks - total);
                    runs->emplace_back(v, length);
                    total += length;
                }
            }
            const auto& leadPath = leadLeg == 1 ? right() : left();
            const auto& otherPath = leadLeg == 1 ? left() : right();
            EXPECT_EQ(runsOf(leadPath, kFirst, kFirst + kTicks), lead)
                << c.speed << " lead " << leadLeg;
            EXPECT_EQ(runsOf(otherPath, kFirst, kFirst + kTicks), other)
                << c.speed << " lead " << leadLeg;
        }
    }
}

// Follows one bot through drive phase, top end, maintenance and lean lock. The order of the calls
// matters because the posture checks run only on ticks divisible by ten, and each stage builds on
// flags set by the one before.
TEST_F(BotAITest, PostureControllerShortensPressesWhileLeaningAndLocksTheLeanOnceUpright) {
    Bot_AI& ai = makeBot(RaceVocabulary::RACE_EVENT_100M);
    const float upright = ai.torsoAngle_upright;
    ASSERT_FLOAT_EQ(upright, 312.5f);
    react(ai);
    anim->speedHoriz = 28.0f;

    drive(ai, 1, 4, kDriveLean);
    EXPECT_FALSE(ai.topEndFlag);
    EXPECT_EQ(ai.downTicks, 1000.0f);
    // Being half a degree below the upright angle of 312.5 is enough to end the drive phase, on
    // any tick and not just a tenth one. From here on presses take 1115 units.
    drive(ai, 5, 5, upright - 0.5f);
    EXPECT_TRUE(ai.topEndFlag) << "coming up from the drive phase";
    EXPECT_EQ(ai.downTicks, 1115.0f);

    // Leaning past upright: only every tenth tick notices, and the next tick shortens presses.
    drive(ai, 6, 9, kDriveLean);
    EXPECT_FALSE(ai.forward);
    drive(ai, 10, 10, kDriveLean);
    EXPECT_TRUE(ai.forward);
    EXPECT_EQ(ai.downTicks, 1115.0f);
    drive(ai, 11, 11, kDriveLean);
    EXPECT_FALSE(ai.forward);
    EXPECT_EQ(ai.downTicks, 1109.0f);
    // Tick 20 raises the forward flag a second time and tick 21 uses it up, which takes another 6
    // units off: 1109 becomes 1103. The remaining ticks up to 29 are well upright, but none of
    // them is a tenth tick.
    drive(ai, 12, 20, kDriveLean);
    drive(ai, 21, 29, upright - 5.0f);
    EXPECT_EQ(ai.downTicks, 1103.0f);
    EXPECT_FALSE(ai.maintenanceFlag) << "checked on tenth ticks only";

    // Exactly upright: maintenance timings, but the lean locks only below the angle.
    drive(ai, 30, 30, upright);
    EXPECT_TRUE(ai.maintenanceFlag);
    EXPECT_FLOAT_EQ(ai.freeTicks, 2400.0f * 1.05f);
    EXPECT_FLOAT_EQ(ai.downTicks, 1175.0f * 1.05f);
    EXPECT_FALSE(anim->leanLock);
    drive(ai, 31, 40, upright - 1.0f);
    EXPECT_TRUE(anim->leanLock);
    EXPECT_EQ(att->leanLockTick, 40);
    EXPECT_FLOAT_EQ(ai.downTicks, 1175.0f * 1.05f) << "maintenance timings are set once";
    drive(ai, 41, 50, upright - 10.0f);
    EXPECT_EQ(att->leanLockTick, 40) << "the lock tick is the first";
}

// Once in maintenance, a left press moves the right leg's counter to a quarter of the release
// time, which keeps the two legs from drifting apart. The right leg then advances by one tick at
// rate 110 in the same call, so the counter reads 2520 * 0.25 + 110 = 740.
TEST_F(BotAITest, InMaintenanceEachLeftPressRephasesTheRightLeg) {
    Bot_AI& ai = makeBot(RaceVocabulary::RACE_EVENT_100M);
    react(ai);
    anim->speedHoriz = 28.0f;
    drive(ai, 1, 10, ai.torsoAngle_upright - 1.0f);
    ASSERT_TRUE(ai.maintenanceFlag);
    int presses = 0;
    // The limit of 300 ticks makes missing presses show up as a failed count instead of an endless
    // loop.
    for (int t = 11; t < 300 && presses < 3; ++t) {
        drive(ai, t, t, ai.torsoAngle_upright - 1.0f);
        if (left()[t] == 1 && left()[t - 1] == 0) {
            ++presses;
            EXPECT_FLOAT_EQ(ai.ticksPassedRight, ai.freeTicks * 0.25f + 110.0f) << "tick " << t;
        }
    }
    EXPECT_EQ(presses, 3);
}

// Below the threshold the pace moves a ninetieth of the way towards 1 - energy / 1000 on each
// tick. With pace 0.75 and energy 50 the target is 0.95, so the next pace is 0.75 + 0.2 / 90 =
// 0.75222. At 30 or less it jumps straight to 1. A value equal to the threshold of 75 does not
// count, and the 100 m threshold of 0 rules pacing out.
TEST_F(BotAITest, PacingRaisesThePaceAsEnergyFallsBelowTheEventsThreshold) {
    struct Case {
        RaceEvent event;
        float energy;
        bool moves;
    };
    for (const Case c : {Case{RaceVocabulary::RACE_EVENT_400M, 80.0f, false},
                         Case{RaceVocabulary::RACE_EVENT_400M, 75.0f, false},
                         Case{RaceVocabulary::RACE_EVENT_400M, 50.0f, true},
                         Case{RaceVocabulary::RACE_EVENT_400M, 30.0f, true},
                         Case{RaceVocabulary::RACE_EVENT_200M, 40.0f, true},
                         Case{RaceVocabulary::RACE_EVENT_100M, 10.0f, false}}) {
        Bot_AI& ai = makeBot(c.event);
        react(ai);
        anim->speedHoriz = 28.0f;
        // Tick 1 ends the drive phase and tick 2 is the one measured. Neither is a tenth tick, so
        // the maintenance timings cannot overwrite the durations under test.
        drive(ai, 1, 1, ai.torsoAngle_upright - 1.0f);
        ASSERT_TRUE(ai.topEndFlag);
        const float pace = ai.pace;
        const float downTicks = ai.downTicks;
        anim->energy = c.energy;
        drive(ai, 2, 2, ai.torsoAngle_upright - 1.0f);
        if (!c.moves) {
            EXPECT_EQ(ai.pace, pace) << c.event << " at " << c.energy;
            EXPECT_EQ(ai.downTicks, downTicks) << c.event << " at " << c.energy;
            continue;
        }
        const float expected =
            c.energy > 30.0f ? pace + (1.0f - c.energy / 1000.0f - pace) * (1.0f / 90.0f) : 1.0f;
        EXPECT_NEAR(ai.pace, expected, 1e-6f) << c.event << " at " << c.energy;
        EXPECT_FLOAT_EQ(ai.freeTicks, 2400.0f * (2.0f - ai.pace));
        EXPECT_FLOAT_EQ(ai.downTicks, 1175.0f * (2.0f - ai.pace));
    }
}

// Energy drops by 0.1 a tick, from 74.9 at tick 1 to 30 around tick 450 and 0 at tick 750, and
// then stays empty. The run therefore covers the gradual rise, the jump to 1 and a stretch at the
// limit.
TEST_F(BotAITest, PaceNeverPassesOneOnTheWayDownToEmpty) {
    Bot_AI& ai = makeBot(RaceVocabulary::RACE_EVENT_400M);
    react(ai);
    anim->speedHoriz = 28.0f;
    float last = ai.pace;
    for (int t = 1; t <= 800; ++t) {
        anim->energy = std::max(75.0f - static_cast<float>(t) * 0.1f, 0.0f);
        drive(ai, t, t, ai.torsoAngle_upright - 1.0f);
        ASSERT_GE(ai.pace, last) << "tick " << t;
        ASSERT_LE(ai.pace, 1.0f) << "tick " << t;
        last = ai.pace;
    }
    EXPECT_EQ(ai.pace, 1.0f);
}

// Adds probe targets that stand in for hurdles. The target's layer, its distance and the lane of
// the hurdle it hangs under decide together whether the bot reacts.
class BotHurdleProbeTest : public BotAITest {
  protected:
    /// A probe target ahead of the bot in a hurdle of its lane (the probe covers z −3 .. 2.5
    /// at height 1).
    engine::GameObject& hurdleAt(float z, int layer, int lane = kBotLane) {
        engine::GameObject& object = scene.createObject("Probe", &laneHurdle(lane));
        object.setLayer(layer);
        object.setLocalPosition({0.0f, 1.0f, z});
        object.addComponent<game::ProbeTarget>().size = engine::Vec3(0.5f);
        return object;
    }

    static constexpr int kBotLane = 0;
    // The layer is registered under the name that Bot_AI itself exposes, so targets and probe
    // agree on it without a fixed number.
    const int hurdleLayer = engine::Layers::add(Bot_AI::HURDLE_LAYER_NAME);
    const int otherLayer = engine::Layers::add("BotAITestsOther");
};

TEST_F(BotHurdleProbeTest, SeesATargetOfItsLaneOnTheHurdleLayerAheadAndNothingElse) {
    struct Case {
        const char* what;
        float z;
        int layer;
        bool seen;
        int lane = kBotLane;
    };
    for (const Case c :
         {Case{"ahead", 2.0f, hurdleLayer, true},
          Case{"just behind the bot", -2.0f, hurdleLayer, true},
          Case{"other layer", 2.0f, otherLayer, false}, Case{"default layer", 2.0f, 0, false},
          Case{"too far", 3.5f, hurdleLayer, false}, Case{"none", 1000.0f, hurdleLayer, false},
          Case{"another lane's hurdle", 2.0f, hurdleLayer, false, kBotLane + 1}}) {
        Bot_AI& ai = makeBot(RaceVocabulary::RACE_EVENT_110MH);
        engine::GameObject& box = hurdleAt(c.z, c.layer, c.lane);
        react(ai);
        // A counter that is already running tells the two outcomes apart: a hit lets it go on to
        // 500 + 50, while an empty probe sets it to 0 before the same 50 is added.
        ai.ticksPassedHurdle = 500.0f;
        drive(ai, 1, 1, kDriveLean);
        EXPECT_EQ(ai.inputHurdle, c.seen ? 1 : 0) << c.what;
        EXPECT_EQ(anim->hurdleInput, c.seen) << c.what;
        EXPECT_EQ(hurdle()[1], c.seen ? 1 : 0) << c.what;
        // At a standstill the rate is 50; only an empty probe restarts the hurdle counter.
        EXPECT_EQ(ai.ticksPassedHurdle, c.seen ? 550.0f : 50.0f) << c.what;
        // Earlier targets stay in the scene, so this one is switched off to keep it from being
        // seen by the next case's bot.
        box.setActive(false);
    }
}

TEST_F(BotHurdleProbeTest, FlatEventsNeverProbe) {
    Bot_AI& ai = makeBot(RaceVocabulary::RACE_EVENT_100M);
    hurdleAt(1.0f, hurdleLayer);
    react(ai);
    drive(ai, 1, 20, kDriveLean);
    EXPECT_EQ(ai.inputHurdle, 0);
    EXPECT_FALSE(anim->hurdleInput);
}

// The probe is gated by the rate left over from the tick before, and the new rate is worked out
// later in the same tick. Between probes the last answer stands, so the input stays 1 after the
// target has gone, until tick 5 probes at 105 and finds nothing.
TEST_F(BotHurdleProbeTest, ProbesOnlyWhenTheTickRateIsAMultipleOfFive) {
    Bot_AI& ai = makeBot(RaceVocabulary::RACE_EVENT_400MH);
    engine::GameObject& box = hurdleAt(1.0f, hurdleLayer);
    react(ai);
    anim->speedHoriz = 27.5f;
    drive(ai, 1, 1, kDriveLean);
    EXPECT_EQ(ai.inputHurdle, 1) << "the first probe runs at the initial rate of 100";
    EXPECT_EQ(ai.tickRate, 108);
    box.setActive(false);
    drive(ai, 2, 3, kDriveLean);
    EXPECT_EQ(ai.inputHurdle, 1) << "at 108 the probe does not run";
    EXPECT_EQ(hurdle()[3], 1);
    anim->speedHoriz = 26.6f;
    drive(ai, 4, 4, kDriveLean);
    EXPECT_EQ(ai.tickRate, 105);
    EXPECT_EQ(ai.inputHurdle, 1) << "this tick still probes at the last rate";
    drive(ai, 5, 5, kDriveLean);
    EXPECT_EQ(ai.inputHurdle, 0);
    EXPECT_EQ(hurdle()[5], 0);
}

// While the hurdle input is held, the leg counters stand still and each tick writes the frozen leg
// states again. Without the hold the right leg's press of 1000 units would have ended after ten
// ticks, so seeing 1 up to tick 17 shows that the timers really stopped.
TEST_F(BotHurdleProbeTest, AHeldHurdleInputStopsTheLegsForAtMostTheHold) {
    Bot_AI& ai = makeBot(RaceVocabulary::RACE_EVENT_110MH);
    hurdleAt(1.0f, hurdleLayer);
    react(ai);
    anim->speedHoriz = 20.0f;
    // 100 units a tick: tick 17 finds the hold at exactly 1600 (still held), tick 18 past it.
    drive(ai, 1, 17, kDriveLean);
    EXPECT_EQ(ai.ticksPassedHurdle, 1700.0f);
    EXPECT_EQ(ai.ticksPassedLeft, 810.0f) << "legs held";
    EXPECT_EQ(ai.ticksPassedRight, 0.0f);
    for (int t = 1; t <= 17; ++t) {
        EXPECT_EQ(right()[t], 1) << "tick " << t;
        EXPECT_EQ(left()[t], 0) << "tick " << t;
    }
    drive(ai, 18, 18, kDriveLean);
    EXPECT_EQ(ai.ticksPassedLeft, 910.0f) << "legs run again";
    EXPECT_EQ(ai.ticksPassedRight, 100.0f);
}

// Covers a racer that finishes before reacting and one that finishes afterwards. The upright
// posture in the second half would otherwise set topEndFlag on tick 1 and lock the lean on tick
// 10, so the unchanged flags show that the posture control is skipped too.
TEST_F(BotAITest, DoesNothingOnceFinished) {
    Bot_AI& ai = makeBot(RaceVocabulary::RACE_EVENT_110MH);
    anim->finished = true;
    race.raceTime = 10.0f;
    ai.runAI(0);
    EXPECT_FALSE(ai.reaction);

    anim->finished = false;
    react(ai);
    anim->finished = true;
    const float passedLeft = ai.ticksPassedLeft;
    const float passedHurdle = ai.ticksPassedHurdle;
    drive(ai, 1, 50, ai.torsoAngle_upright - 1.0f);
    EXPECT_EQ(ai.ticksPassedLeft, passedLeft);
    EXPECT_EQ(ai.ticksPassedHurdle, passedHurdle);
    EXPECT_FALSE(ai.topEndFlag);
    EXPECT_FALSE(anim->leanLock);
    for (int t = 0; t <= 50; ++t) {
        EXPECT_EQ(left()[t] + right()[t] + hurdle()[t], 0) << "tick " << t;
    }
}

// Init reports the missing racer exactly once and leaves the bot without anything to drive. Echo
// is off only while that expected message is logged, and the log is cleared first so the count
// holds nothing from earlier tests.
TEST_F(BotAITest, ABotWithoutARunningModelStaysInert) {
    engine::Log::clear();
    engine::Log::setEcho(false);
    engine::GameObject& object = scene.createObject("NotARacer");
    Bot_AI& ai = object.addComponent<Bot_AI>();
    ai.init(1.0f);
    engine::Log::setEcho(true);
    EXPECT_EQ(engine::Log::count("NotARacer has no running model"), 1);
    race.raceTime = 10.0f;
    ai.raceManager = &race;
    ai.runAI(0);
    EXPECT_FALSE(ai.reaction);
}

// Wires a race manager by hand with one bot. The parallel arrays must all describe the same racer
// at index 0. The reaction time is not fixed by a seed here, so the first press is compared with
// ai.reactionTime and not with a known tick.
TEST_F(BotAITest, TheRaceLoopGeneratesABotsInputBeforeReadingIt) {
    engine::GameObject& managerObject = scene.createObject("RaceManager");
    auto& rm = managerObject.addComponent<game::RaceManager>();
    PlayerAnimationV2& racer = makeRacer("Bot");
    racer.raceManager = &rm;
    racer.attributes->leadLeg = 1;
    // A bot's record reads as a full-length recording, so its generated paths are read back.
    racer.attributes->pathLength = game::PlayerAttributes::DEFAULT_PATH_LENGTH;
    Bot_AI& ai = racer.gameObject().addComponent<Bot_AI>();
    ai.raceManager = &rm;
    ai.init(1.0f);
    racer.init(rm.raceEvent);
    racer.mode = PlayerAnimationV2::Set;
    rm.racers.push_back(&racer.gameObject());
    rm.bots.push_back(&racer.gameObject());
    rm.racerCount = 1;
    rm.opponentAddedCount = 1;
    rm.botAtts[0] = racer.attributes;
    rm.botAnims[0] = &racer;
    rm.botTcs[0] = racer.tc;
    rm.botAIs[0] = &ai;
    rm.raceStatus = game::RaceManager::STATUS_GO;

    const auto& rightPath = *racer.attributes->rightInputPath;
    int firstInputTick = -1;
    for (int step = 0; step < 100 && firstInputTick < 0; ++step) {
        scene.runFrame(engine::Time::kFixedDeltaTime);
        // The frame has already moved raceTick on, so the tick whose input was just generated and
        // read is one lower.
        const int driven = rm.raceTick - 1;
        if (rightPath[static_cast<std::size_t>(driven)] == 1) {
            firstInputTick = driven;
            // If the racer read its path before the bot wrote it, the entry would be 1 here while
            // rightInput was still false.
            EXPECT_TRUE(racer.rightInput) << "read in the same tick it was generated";
            EXPECT_EQ(racer.mode, PlayerAnimationV2::Run);
        }
    }
    ASSERT_GT(firstInputTick, 0);
    // One fixed step of slack allows for the offset between the tick index and the race time at
    // which the reaction is noticed.
    EXPECT_GE(static_cast<float>(firstInputTick) * engine::Time::kFixedDeltaTime,
              ai.reactionTime - engine::Time::kFixedDeltaTime);
}

}  // namespace
