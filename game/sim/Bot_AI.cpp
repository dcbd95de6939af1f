/*
 * Turns a bot's state into left, right and hurdle inputs, one value per tick. init has to run
 * first: it finds the running model and record, scales the stats by difficulty, draws the reaction
 * time and sets both leg timers. After that runAI waits out the reaction, probes for hurdles, lets
 * adjustStride set the rate and durations, and toggles a leg when its timer is full. A null anim
 * marks a bot that takes no part.
 */
#include "game/sim/Bot_AI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "game/sim/PlayerAnimationV2.h"

namespace game {
namespace {

// Initial leg timings, in tick units before the cadence factor.
constexpr float kInitialFreeTicks = 2700.0f;
constexpr float kInitialDownTicks = 1000.0f;
// Timings once the bot runs upright, before the cadence and pace factors.
constexpr float kMaintenanceFreeTicks = 2400.0f;
// With a cadence modifier of 1 and a pace of 0.95 a release takes 2400 × 1.05 = 2520 and a press
// 1233.75.
constexpr float kMaintenanceDownTicks = 1175.0f;
// The released leg starts half a press plus this far into its release.
constexpr float kLegPhaseOffset = 310.0f;
// Presses lengthen by this much on entering top end, and shorten by this much while leaning.
constexpr float kTopEndDownTicks = 115.0f;
constexpr float kLeanCorrectionDownTicks = 6.0f;
constexpr int kPostureCheckInterval = 10;
constexpr int kHurdleProbeRateDivisor = 5;
// Below this speed the legs run at half rate; above, the rate follows the speed cap.
constexpr float kStandstillSpeed = 3.0f;
constexpr float kStandstillRate = 0.5f;
constexpr float kBendCapFactor = 1.5f;
constexpr float kSpeedCapPerDifficulty = 23.0f;
constexpr float kEnergyForFullPace = 30.0f;
constexpr int kPaceDraws = 4;
// The 200 m's draws are taken and dropped; they still move the shared sequence on.
constexpr int kUnusedDraws200m = 4;

// Paths are indexed by tick; a tick past their capacity writes nothing.
void writePath(const PathArray<std::int32_t>& path, int tick, std::int32_t value) {
    if (path && tick >= 0 && static_cast<std::size_t>(tick) < path->size()) {
        (*path)[static_cast<std::size_t>(tick)] = value;
    }
}

}  // namespace

void Bot_AI::init(float d) {
    if (anim == nullptr) {
        anim = gameObject().getComponent<PlayerAnimationV2>();
    }
    if (att == nullptr) {
        att = gameObject().getComponent<PlayerAttributes>();
    }
    if (anim == nullptr || att == nullptr) {
        engine::log("Bot_AI: " + gameObject().name + " has no running model or record");
        // Clearing anim makes runAI and setSpecialAttributes return at once, even when only the
        // record was missing.
        anim = nullptr;
        return;
    }
    if (raceManager == nullptr) {
        raceManager = anim->raceManager;
    }

    difficulty = d;
    cadenceModifier = std::pow(att->TURNOVER, 0.01f);
    quicknessModifier = std::pow(d, 0.3f);
    anim->quicknessMod = quicknessModifier;
    powerModifier = d * d;
    anim->powerMod = powerModifier;
    // Changes the record in place, so a further init on the same record scales it again. At d =
    // 0.8 POWER drops to 0.64 of its value, before the event's own factor.
    att->POWER *= d * d;

    hurdleProbe_.reset();
    leftInputPath = att->leftInputPath;
    rightInputPath = att->rightInputPath;
    hurdleInputPath = att->hurdleInputPath;
    reaction = false;

    // A higher d reacts sooner and varies less: d = 1 draws from 0.01 to 0.11 s, while d = 0.65
    // gives about 0.03 to 0.69 s.
    const float latest = (2.0f - std::pow(d, 10.0f)) / 10.0f + 0.01f;
    reactionTime = engine::sharedRandom().range(0.01f, latest) * std::pow(2.0f - d, 4.0f);

    topEndFlag = false;
    forward = false;
    maintenanceFlag = false;
    modifierCapSpeed = d * kSpeedCapPerDifficulty;
    transitionPivotSpeed = att->TRANSITION_PIVOT_SPEED;

    freeTicks = (2.0f - cadenceModifier) * kInitialFreeTicks;
    downTicks = (2.0f - cadenceModifier) * kInitialDownTicks;
    tickRate = 100;

    // The leading leg starts pressed with an empty timer, the other released and part-way through.
    // With a cadence modifier of 1 the phase is 500 + 310 = 810, leaving 1890 of the 2700 release.
    const float phase = downTicks * 0.5f + kLegPhaseOffset;
    if (att->leadLeg != 0) {
        frequencyLeft = freeTicks;
        frequencyRight = downTicks;
        inputLeft = 0;
        inputRight = 1;
        ticksPassedLeft = phase;
        ticksPassedRight = 0.0f;
    } else {
        frequencyLeft = downTicks;
        frequencyRight = freeTicks;
        inputLeft = 1;
        inputRight = 0;
        ticksPassedLeft = 0.0f;
        ticksPassedRight = phase;
    }
    inputHurdle = 0;
    ticksPassedHurdle = 0.0f;

    raceEvent_ = raceManager != nullptr ? raceManager->currentRaceEvent() : anim->raceEvent;
    setSpecialAttributes(raceEvent_);
}

// The torso must drop below the upright angle set here before adjustStride leaves the drive phase:
// 6.5 degrees under the model's own in the 60 m, 23.5 in the 400 m. POWER and KNEE_DOMINANCE are
// multiplied in place, CRUISE is overwritten.
void Bot_AI::setSpecialAttributes(RaceEvent event) {
    if (anim == nullptr || att == nullptr) {
        return;
    }
    const float U = anim->torsoAngle_upright;
    engine::Random& random = engine::sharedRandom();
    switch (event) {
        case RaceVocabulary::RACE_EVENT_60M:
            torsoAngle_upright = U - 4.0f - 2.5f;
            pace = 0.95f;
            energyThreshold = 0.0f;
            att->CRUISE = 0.55f;
            att->POWER *= 1.1f;
            att->KNEE_DOMINANCE *= 0.9f;
            break;
        case RaceVocabulary::RACE_EVENT_100M:
        case RaceVocabulary::RACE_EVENT_110MH:
            torsoAngle_upright = U - 5.0f - 2.5f;
            pace = 0.95f;
            energyThreshold = 0.0f;
            att->CRUISE = 0.6f;
            att->POWER *= 1.1f;
            break;
        case RaceVocabulary::RACE_EVENT_200M:
            torsoAngle_upright = U - 4.0f - 2.5f;
            pace = 0.95f;
            energyThreshold = 75.0f;
            att->CRUISE = 0.75f;
            att->POWER *= 1.1f;
            att->KNEE_DOMINANCE *= 0.9f;
            for (int i = 0; i < kUnusedDraws200m; ++i) {
                static_cast<void>(random.range(0.97f, 1.0f));
            }
            break;
        case RaceVocabulary::RACE_EVENT_400M:
        case RaceVocabulary::RACE_EVENT_400MH: {
            torsoAngle_upright = U - 21.0f - 2.5f;
            float sum = 0.0f;
            for (int i = 0; i < kPaceDraws; ++i) {
                sum += random.range(0.65f, 0.85f);
            }
            pace = sum / static_cast<float>(kPaceDraws);
            energyThreshold = 75.0f;
            att->CRUISE = 0.75f;
            att->POWER *= 1.05f;
            att->KNEE_DOMINANCE *= 0.95f;
            break;
        }
        default:
            break;
    }
    torsoAngle_back = torsoAngle_upright;
}

void Bot_AI::runAI(int tick) {
    if (anim == nullptr || anim->finished) {
        return;
    }
    dTime = PACING_BLEND;
    if (!reaction) {
        const float raceTime = raceManager != nullptr ? raceManager->currentRaceTime() : 0.0f;
        // The tick that ends the wait still writes nothing; the first inputs come with the next
        // call.
        reaction = raceTime > reactionTime;
        return;
    }
    tick_ = tick;
    if (RaceVocabulary::IsHurdleEvent(raceEvent_)) {
        // Runs before adjustStride, so its rate test sees the rate of the tick before.
        ProcessHurdle();
    }
    writePath(hurdleInputPath, tick, inputHurdle);
    adjustStride();

    // While the hurdle input is held the legs stand still, but never longer than the hold.
    const bool legsRun = inputHurdle == 0 || ticksPassedHurdle > HURDLE_LEG_HOLD_TICKS;
    if (ticksPassedLeft >= frequencyLeft) {
        if (inputLeft == 1) {
            inputLeft = 0;
            frequencyLeft = freeTicks;
        } else {
            inputLeft = 1;
            frequencyLeft = downTicks;
            // Once in maintenance each left press re-phases the right leg.
            if (maintenanceFlag) {
                ticksPassedRight = freeTicks * 0.25f;
            }
        }
        // Overshoot is dropped, so a duration rounds up to whole ticks: at rate 100 a press of
        // 1115 lasts 12.
        ticksPassedLeft = 0.0f;
    }
    writePath(leftInputPath, tick, inputLeft);
    if (legsRun) {
        ticksPassedLeft += static_cast<float>(tickRate);
    }

    if (ticksPassedRight >= frequencyRight) {
        if (inputRight == 1) {
            inputRight = 0;
            frequencyRight = freeTicks;
        } else {
            inputRight = 1;
            frequencyRight = downTicks;
        }
        ticksPassedRight = 0.0f;
    }
    writePath(rightInputPath, tick, inputRight);
    if (legsRun) {
        ticksPassedRight += static_cast<float>(tickRate);
    }
    // Only a missed probe resets this. At rate 100 that tick leaves 100 here, so a held input
    // stops the legs for 16 ticks and they run again on the 17th.
    ticksPassedHurdle += static_cast<float>(tickRate);
}

void Bot_AI::adjustStride() {
    const float S = anim->speedHoriz;
    const float T = anim->torsoAngle;
    zSpeed = S;
    curveModifier = anim->onCurve ? kBendCapFactor : 1.0f;
    // At difficulty 1 the divisor is 23 × 1.1 = 25.3, so a speed of 30 gives 1.186 and a rate of
    // 118. On a bend it is 37.95, and the same speed clamps to 1.
    float r = std::clamp(S / (curveModifier * modifierCapSpeed * 1.1f), 1.0f, 1.2f);
    if (S < kStandstillSpeed) {
        r = kStandstillRate;
    }
    zSpeedOverTransitionPivotSpeed = r;
    tickRate = static_cast<int>(r * 100.0f);

    if (!topEndFlag) {
        // Coming up out of the drive phase: longer presses from now on.
        if (T < torsoAngle_upright) {
            // A press already under way keeps its length, because a leg takes over a new duration
            // only when it toggles.
            downTicks += kTopEndDownTicks;
            topEndFlag = true;
        }
        return;
    }
    if (forward) {
        forward = false;
        downTicks -= kLeanCorrectionDownTicks;
    }
    if (tick_ % kPostureCheckInterval == 0) {
        if (T > torsoAngle_upright) {
            // Leaning too far: the next tick shortens the presses.
            forward = true;
        } else {
            // Runs once and replaces both durations outright, dropping the top-end lengthening;
            // later lean corrections count from here.
            if (!maintenanceFlag) {
                freeTicks = kMaintenanceFreeTicks * (2.0f - cadenceModifier) * (2.0f - pace);
                downTicks = kMaintenanceDownTicks * (2.0f - cadenceModifier) * (2.0f - pace);
                maintenanceFlag = true;
            }
            if (!anim->leanLock && T < torsoAngle_back) {
                anim->leanLock = true;
                att->leanLockTick = tick_;
            }
        }
    }
    // A threshold of 0 keeps this off unless energy is negative. Otherwise pace moves 1/90 of the
    // way to its target per tick: at energy 60 the target is 0.94, so 0.75 becomes about 0.752. At
    // 30 or less pace jumps to 1, and the test then fails from the next tick on.
    if (pace < 1.0f && anim->energy < energyThreshold) {
        const float energy = anim->energy;
        if (energy > kEnergyForFullPace) {
            const float target = 1.0f - energy / 1000.0f;
            pace += (target - pace) * std::clamp(dTime, 0.0f, 1.0f);
        } else {
            pace = 1.0f;
        }
        freeTicks = kMaintenanceFreeTicks * (2.0f - cadenceModifier) * (2.0f - pace);
        downTicks = kMaintenanceDownTicks * (2.0f - cadenceModifier) * (2.0f - pace);
    }
}

void Bot_AI::ProcessHurdle() {
    // On a skipped tick the last answer stands: rate 118 leaves the hurdle input as it was.
    if (tickRate % kHurdleProbeRateDivisor != 0) {
        return;
    }
    const engine::GameObject& body = anim->gameObject();
    const engine::Vec3 heading = anim->gyro != nullptr ? anim->gyro->forward() : body.forward();
    // Starting 3 units back, the 5.5 long probe reaches 2.5 units ahead and still covers a hurdle
    // beside the bot.
    const engine::Vec3 origin = body.position() + engine::kUp - heading * HURDLE_PROBE_BACK_OFFSET;
    const HurdleManager* hurdles = raceManager != nullptr ? raceManager->hurdles() : nullptr;
    if (hurdleProbe_.cast(hurdles, att->lane, origin, heading, HURDLE_PROBE_LENGTH)) {
        inputHurdle = 1;
        anim->hurdleInput = true;
    } else {
        inputHurdle = 0;
        anim->hurdleInput = false;
        ticksPassedHurdle = 0.0f;
    }
}

}  // namespace game
