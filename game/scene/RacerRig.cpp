#include "game/scene/RacerRig.h"

#include <algorithm>
#include <cmath>

#include "game/core/WorldMeasures.h"
#include "game/scene/RacerPhysicalSettings.h"
#include "game/scene/RacerRigSettings.h"

namespace game {
namespace {

using measures::toUnits;
namespace rig = rig_settings;

float approach(float value, float target, float maxStep) {
    return value < target ? std::min(value + maxStep, target) : std::max(value - maxStep, target);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void RacerRig::advanceLeg(Leg& leg, bool held, float legSpeed, float bodySpeed,
                          float deltaTime) const {
    const float cadence = std::max(legSpeed, 0.0f) * deltaTime;
    if (held) {
        leg.lift = approach(leg.lift, 1.0f, cadence / rig::kLiftTime);
        leg.reach = approach(leg.reach, 1.0f, 2.0f * cadence / rig::kSwingForwardTime);
        return;
    }
    if (leg.lift > 0.0f) {
        leg.lift = approach(leg.lift, 0.0f, cadence / rig::kDropTime);
        return;
    }
    // Standing: the foot stays where it struck while the body moves on over it.
    const float metresPerSecond = bodySpeed / measures::kUnitsPerMetre;
    leg.reach = approach(leg.reach, -1.0f, metresPerSecond * deltaTime / rig::kStrideReach);
}

void RacerRig::standInBlocks() {
    const bool rightLeads = anim != nullptr && anim->leadLeg == 1;
    Leg& front = rightLeads ? right : left;
    Leg& back = rightLeads ? left : right;
    front = {0.0f, rig::kBlockFrontFoot / rig::kStrideReach};
    back = {0.0f, rig::kBlockBackFoot / rig::kStrideReach};
}

void RacerRig::placeLeg(const Leg& leg, engine::GameObject* thigh, engine::GameObject* shin,
                        engine::GameObject* foot, float side, float hipHeight,
                        float hurdleLift) const {
    const float soleHeight = leg.lift * (rig::kLiftHeight + hurdleLift);
    const float footZ = leg.reach * rig::kStrideReach;
    if (foot != nullptr) {
        // The feet hang from the pelvis, which stands at hip height over the body's origin.
        foot->localPosition = {side, toUnits(soleHeight - hipHeight), toUnits(footZ)};
        foot->localRotation = engine::Quat{1.0f, 0.0f, 0.0f, 0.0f};
    }
    if (thigh == nullptr || shin == nullptr) {
        return;
    }
    // Two-bone solve in the leg's plane: hip at the origin, ankle above the sole.
    const float down = hipHeight - (soleHeight + rig::kAnkleHeight);
    const float reachable = rig::kThighLength + rig::kShinLength - 1e-4f;
    const float distance = std::clamp(std::sqrt(down * down + footZ * footZ), 1e-4f, reachable);
    const float toAnkle = std::atan2(footZ, down);
    const float a = rig::kThighLength;
    const float b = rig::kShinLength;
    const float atHip = std::acos(
        std::clamp((a * a + distance * distance - b * b) / (2.0f * a * distance), -1.0f, 1.0f));
    const float atKnee =
        std::acos(std::clamp((a * a + b * b - distance * distance) / (2.0f * a * b), -1.0f, 1.0f));
    // Rotating about the right axis by a positive angle swings a hanging bone backward.
    thigh->localRotation = engine::angleAxis(-glm::degrees(toAnkle + atHip), engine::kRight);
    shin->localPosition = {0.0f, -toUnits(rig::kThighLength), 0.0f};
    shin->localRotation =
        engine::angleAxis(glm::degrees(glm::pi<float>() - atKnee), engine::kRight);
}

void RacerRig::pose(const engine::Animator& animator, float deltaTime) {
    if (ids_.layout != animator.parameterLayout()) {
        using Kind = engine::AnimatorParameterKind;
        ids_ = {animator.parameterLayout(),
                animator.parameterId("legSpeed", Kind::Float),
                animator.parameterId("right", Kind::Bool),
                animator.parameterId("left", Kind::Bool),
                animator.parameterId("upInSet", Kind::Bool),
                animator.parameterId("launch", Kind::Bool)};
    }
    const bool running = anim != nullptr && anim->mode == PlayerAnimationV2::Run;
    const float runWeight = anim != nullptr ? anim->runWeight : 0.0f;
    if (running) {
        const float legSpeed = animator.getFloat(ids_.legSpeed);
        const float speed = anim->speedHoriz;
        advanceLeg(right, animator.getBool(ids_.right), legSpeed, speed, deltaTime);
        advanceLeg(left, animator.getBool(ids_.left), legSpeed, speed, deltaTime);
    } else {
        standInBlocks();
    }

    const bool up = animator.getBool(ids_.upInSet);
    const float setHeight = up ? rig::kHipHeightUpInSet : rig::kHipHeightInBlocks;
    const float hipHeight = lerp(setHeight, racer_settings::kHipHeight, runWeight);
    if (pelvis != nullptr) {
        pelvis->localPosition = {0.0f, toUnits(hipHeight), 0.0f};
    }
    const float hurdleLift = anim != nullptr ? anim->hurdleWeight * rig::kHurdleExtraLift : 0.0f;
    placeLeg(right, thighRight, shinRight, footRight, legSide, hipHeight, hurdleLift);
    placeLeg(left, thighLeft, shinLeft, footLeft, -legSide, hipHeight, hurdleLift);

    const float runBend = animator.getBool(ids_.launch) ? rig::kLaunchBendDegrees : 0.0f;
    const float bend = lerp(rig::kSetBendDegrees, runBend, runWeight);
    if (hips != nullptr) {
        hips->localRotation =
            engine::angleAxis(-racer_settings::kRootRestPitch + bend, engine::kRight);
    }
    const float swing = rig::kArmSwingDegrees;
    if (upperArmRight != nullptr) {
        upperArmRight->localRotation = engine::angleAxis(-swing * left.reach, engine::kRight);
    }
    if (upperArmLeft != nullptr) {
        upperArmLeft->localRotation = engine::angleAxis(-swing * right.reach, engine::kRight);
    }
    for (engine::GameObject* forearm : {lowerArmRight, lowerArmLeft}) {
        if (forearm != nullptr) {
            forearm->localRotation = engine::angleAxis(-rig::kElbowBendDegrees, engine::kRight);
        }
    }
}

}  // namespace game
