#pragma once

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/core/ExecutionOrder.h"
#include "game/core/PlayerAttributes.h"
#include "game/sim/RaceContext.h"

namespace game {

class PlayerAnimationV2;

/// One foot of a racer. Its collider follows the animated foot; a strike on the ground in
/// the running mode pushes the racer over five pulses and charges the strike to its energy.
/// The time since the same foot's previous strike is the rhythm, rewarded up to an optimum.
class RacerFootV2 : public engine::Component {
  public:
    /// The wait between the pulses of one push.
    static constexpr float step = 0.011111111f;
    static constexpr float swingTimeBonusMultiplier = 11111.111f;

    PlayerAnimationV2* anim = nullptr;
    RaceContext* raceManager = nullptr;
    PlayerAttributes* attributes = nullptr;
    engine::RigidBody* rb = nullptr;
    engine::BoxCollider* bc = nullptr;
    engine::Animator* animator = nullptr;

    bool input = false;
    bool groundContact = false;
    bool touchDown = false;
    float swingFrames = 0.0f;
    float swingTimeBonus = 0.0f;
    float turnoverFactor = 0.0f;
    float zTiltMinAbs = 45.0f, zTiltMaxAbs = 45.0f;
    float leanMagnitude = 0.0f;
    float torsoAngle = 0.0f, torsoAngle_max = 0.0f, zSpeed = 0.0f;
    float transitionPivotSpeed = 0.0f, zSpeedOverTransitionPivotSpeed = 0.0f;
    float knee_dominance = 0.0f, knee_dominance_powerModifier = 1.0f;
    float forcePatch = 0.85f;
    float hurdleWeightSlowdownFactor = 0.2f;
    float forceHoriz = 0.0f;
    engine::Vec3 forceDirHoriz{0.0f};

    int executionOrder() const override { return ExecutionOrder::RACER_FOOT; }

    /// Reads the foot's parameters from the racer, whose init has run by then.
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;
    /// The push of one strike: five pulses of the racer's heading, 1/90 s apart.
    engine::Routine applyForce(float forceMagnitude);

    /// The strike: a push from power, torso angle, speed and rhythm, charged to the energy.
    void strike();

  private:
    bool isOwnGroundContact(const engine::Collision& collision) const;
};

}  // namespace game
