#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/core/ExecutionOrder.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/RaceVocabulary.h"
#include "game/sim/LaneProbe.h"
#include "game/sim/RaceContext.h"

namespace game {

class PlayerAnimationV2;

/// A bot's input generator: writes the bot's leg and hurdle inputs of each tick into its own
/// record's input paths just before the race loop reads them, so a bot runs through the same
/// running model as the player and is recorded like one. Two leg timers (press and release
/// durations in tick units, accumulated at a speed-dependent rate), a reaction delay at the
/// gun, per-event tuning of the stats, a posture controller with a lean lock, energy-based
/// pacing and a forward ray probe for hurdles.
class Bot_AI : public engine::Component {
  public:
    /// The physics layer of the hurdles' probe colliders.
    static constexpr const char* HURDLE_LAYER_NAME = "HurdleRaycastCollider";
    /// Tick units a held hurdle input may stop the leg timers for.
    static constexpr float HURDLE_LEG_HOLD_TICKS = 1600.0f;
    /// The probe starts this many units behind the bot (and one up) and reaches this far.
    static constexpr float HURDLE_PROBE_BACK_OFFSET = 3.0f;
    static constexpr float HURDLE_PROBE_LENGTH = 5.5f;
    /// The pacing blend factor per tick (1/90).
    static constexpr float PACING_BLEND = 0.011111111f;

    /// Set by the race setup before init (init falls back to the racer's own race link);
    /// without a race the bot never reacts to the gun.
    RaceContext* raceManager = nullptr;
    /// The bot's running model and record; init finds them on the bot's object when unset.
    PlayerAnimationV2* anim = nullptr;
    PlayerAttributes* att = nullptr;
    /// The record's input paths (the same arrays, not copies).
    PathArray<std::int32_t> leftInputPath, rightInputPath, hurdleInputPath;

    bool reaction = false;
    /// Seconds after the gun before the bot's first input.
    float reactionTime = 0.0f;
    /// Release and press durations of a leg, in tick units.
    float freeTicks = 0.0f, downTicks = 0.0f;
    float ticksPassedLeft = 0.0f, ticksPassedRight = 0.0f, ticksPassedHurdle = 0.0f;
    /// The duration each leg must reach before it toggles.
    float frequencyLeft = 0.0f, frequencyRight = 0.0f;
    std::int32_t inputLeft = 0, inputRight = 0, inputHurdle = 0;
    /// Tick units added per physics tick: 50 at a standstill, else 100 to 120.
    int tickRate = 100;
    /// Below 1 for a held-back cadence.
    float pace = 1.0f;
    bool maintenanceFlag = false, topEndFlag = false, forward = false;
    float difficulty = 0.0f, cadenceModifier = 0.0f, quicknessModifier = 0.0f;
    float powerModifier = 0.0f;
    /// The bot's own upright angle and lean-lock angle, degrees (the racer's torso scale).
    float torsoAngle_upright = 0.0f, torsoAngle_back = 0.0f;
    float zSpeed = 0.0f, zSpeedOverTransitionPivotSpeed = 0.0f, modifierCapSpeed = 0.0f;
    float curveModifier = 1.0f, transitionPivotSpeed = 0.0f;
    /// Energy below which pacing reacts.
    float energyThreshold = 0.0f;
    float dTime = PACING_BLEND;

    /// Called by the race manager inside its own step; no per-step hook of its own.
    int executionOrder() const override { return ExecutionOrder::RACE_MANAGER; }

    /// Sets the bot up for the race after the racer's first init; `difficulty` is about 0.65
    /// to 1. Scales the record's POWER and tunes the record for the event (the racer's second
    /// init picks that up), draws the reaction time from the shared generator. A bot object
    /// without a running model or record logs an error and stays inert.
    void init(float difficulty);
    /// Per-event tuning of the bot's posture, pace and the record's stats. The 200 m spends
    /// four draws of the shared generator, the 400 m events four for the pace.
    void setSpecialAttributes(RaceEvent raceEvent);
    /// Writes the inputs of `tick` into the paths; nothing once finished or before the reaction.
    void runAI(int tick);
    /// Stride rate from the speed, the drive phase, top end, maintenance, lean lock, pacing.
    void adjustStride();
    /// Holds the hurdle input while the forward probe sees a hurdle (ticks whose rate is a
    /// multiple of 5 only). The probe sees only the probe colliders of the bot's own lane.
    void ProcessHurdle();

  private:
    LaneProbe hurdleProbe_{HURDLE_LAYER_NAME};
    RaceEvent raceEvent_ = RaceVocabulary::RACE_EVENT_100M;
    /// The tick runAI is generating; adjustStride's posture checks and the lean-lock tick.
    int tick_ = 0;
};

}  // namespace game
