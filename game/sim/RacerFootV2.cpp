/*
 * Turns a foot's ground contacts into pushes on the racer's body. While the racer runs,
 * fixedUpdate caches its speed and torso angle and grows a rhythm bonus from the ticks since the
 * last strike. onCollisionEnter then calls strike, which sizes the push from those values, starts
 * applyForce to spread it over time and resets the swing. start has to come first, because it
 * fills the divisors turnoverFactor, transitionPivotSpeed and torsoAngle_max, which begin at zero.
 */
#include "game/sim/RacerFootV2.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "game/sim/PlayerAnimationV2.h"

namespace game {
namespace {

constexpr int kPushPulses = 5;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// With no collider assigned, a contact of any collider on the body counts, as long as the other
// object's tag begins with "Ground".
bool RacerFootV2::isOwnGroundContact(const engine::Collision& collision) const {
    // The racer's other colliders share its body; only this foot's own contacts count.
    if (bc != nullptr && collision.thisCollider != bc) {
        return false;
    }
    return collision.gameObject != nullptr && collision.gameObject->tag.starts_with("Ground");
}

void RacerFootV2::start() {
    if (anim == nullptr) {
        return;
    }
    attributes = anim->attributes;
    knee_dominance = attributes != nullptr ? attributes->KNEE_DOMINANCE : 1.0f;
    knee_dominance_powerModifier = 1.0f;
    swingFrames = 0.0f;
    transitionPivotSpeed = attributes != nullptr ? attributes->TRANSITION_PIVOT_SPEED : 200.0f;
    zTiltMinAbs = zTiltMaxAbs = 45.0f;
    turnoverFactor = (2.0f - anim->turnover) * 150.0f;
    forcePatch = 0.85f;
    torsoAngle_max = anim->torsoAngle_max;
    hurdleWeightSlowdownFactor = anim->isPlayer ? 0.4f : 0.2f;
}

void RacerFootV2::fixedUpdate() {
    if (anim == nullptr) {
        return;
    }
    if (anim->mode == PlayerAnimationV2::Run) {
        leanMagnitude = (anim->zTilt + zTiltMinAbs) / (zTiltMinAbs + zTiltMaxAbs);
        torsoAngle = anim->torsoAngle;
        zSpeed = anim->speedHoriz;
        zSpeedOverTransitionPivotSpeed = std::min(zSpeed / transitionPivotSpeed, 1.0f);
        leanMagnitude = std::max(leanMagnitude, 0.375f);
        // The bonus stands still from the strike until onCollisionStay clears touchDown; counting
        // then resumes, even if the foot is still down.
        if (touchDown) {
            return;
        }
        swingFrames += 1.0f;
        float b = swingFrames / turnoverFactor;
        // With a turnover of 1 the factor is 150, so the floor holds for the first 9 ticks and the
        // cap is reached at 18. The fourth power makes that range steep: the bonus runs from about
        // 0.2 to about 2.3.
        b = b <= 0.065f ? 0.065f : std::min(b, 0.12f);
        swingTimeBonus = b * b * b * b * swingTimeBonusMultiplier;
    } else if (anim->mode == PlayerAnimationV2::Set) {
        swingTimeBonus = 1.0f;
    }
}

void RacerFootV2::strike() {
    touchDown = true;
    const float angle = torsoAngle / torsoAngle_max;
    // At full torso angle and a speed of 20 this gives 12 × 0.5 = 6; from a speed of 40 on, the
    // lower bound of 1 holds.
    const float a =
        std::clamp(12.0f * angle * angle * angle * (1.0f - zSpeed / 40.0f), 1.0f, 12.0f);
    const float F = swingTimeBonus * a * knee_dominance_powerModifier * anim->power *
                    (1.0f - zSpeedOverTransitionPivotSpeed);
    forceHoriz = F;
    startRoutine("applyForce", applyForce(F));
    // The energy charge needs this strike's bonus, so the resets follow it.
    anim->updateEnergy(zSpeed, swingTimeBonus);
    swingTimeBonus = 0.0f;
    swingFrames = 0.0f;
}

void RacerFootV2::onCollisionEnter(const engine::Collision& collision) {
    if (anim != nullptr && anim->mode == PlayerAnimationV2::Run && isOwnGroundContact(collision)) {
        strike();
    }
}

void RacerFootV2::onCollisionStay(const engine::Collision& collision) {
    if (!isOwnGroundContact(collision)) {
        return;
    }
    groundContact = true;
    if (anim != nullptr && anim->mode == PlayerAnimationV2::Run) {
        touchDown = false;
    }
}

void RacerFootV2::onCollisionExit(const engine::Collision& collision) {
    if (isOwnGroundContact(collision)) {
        groundContact = false;
    }
}

engine::Routine RacerFootV2::applyForce(float forceMagnitude) {
    float q = 1.0f;
    if (anim->isPlayer && anim->hurdleWeight > 0.0f) {
        const float right =
            anim->rightFootScript != nullptr ? anim->rightFootScript->swingFrames : 0;
        const float left = anim->leftFootScript != nullptr ? anim->leftFootScript->swingFrames : 0;
        // Over a hurdle, the foot with the shorter swing decides: full push up to 10 ticks, half
        // at 20, none from 30.
        q = 1.0f - clamp01((std::min(left, right) - 10.0f) / 20.0f);
    }
    for (int i = 0; i < kPushPulses; ++i) {
        // The heading is read anew for each pulse, so a push follows a racer who turns during it.
        const engine::GameObject* heading = anim->gyro;
        forceDirHoriz = heading != nullptr ? heading->forward() : anim->gameObject().forward();
        const float h = std::pow(anim->hurdleWeightTorso, 0.1f);
        // The factor compounds from pulse to pulse: with q at 0.5 and no hurdle weight, the fifth
        // pulse has 1/32 of the force.
        forceMagnitude *= q * (1.0f - h + h * clamp01(1.0f - hurdleWeightSlowdownFactor));
        if (anim->hurdleInput) {
            const float lift =
                150.0f * std::pow(1.0f - std::sqrt(anim->hurdleWeightPersistent), 0.01f);
            rb->addForce(engine::kUp * lift);
        }
        rb->addForce(forceDirHoriz * forcePatch * forceMagnitude);
        co_await engine::seconds(step);
    }
}

}  // namespace game
