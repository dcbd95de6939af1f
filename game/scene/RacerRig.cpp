/*
 * Turns the animator's parameters and layer weights into foot positions and bone rotations. Each
 * frame pose() steps the two leg states, or resets them to the blocks stance outside the run, then
 * places the pelvis, the feet and the chest frame. If the scene is shown, the upper body, arms and
 * legs are drawn from those leg states. The order matters: the leg drawing blends over the thigh
 * and shin rotations that the leg solve has just written. Lengths are worked out in metres and
 * converted on assignment.
 */
#include "game/scene/RacerRig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Scene.h"
#include "game/core/WorldMeasures.h"
#include "game/scene/RacerPhysicalSettings.h"
#include "game/scene/RacerRigSettings.h"

namespace game {
namespace {

using measures::toUnits;
namespace rig = rig_settings;

// Steps towards the target and stops exactly on it: 0.9 towards 1 with a step of 0.25 gives 1. The
// step must not be negative, or the value would move away from the target.
float approach(float value, float target, float maxStep) {
    return value < target ? std::min(value + maxStep, target) : std::max(value - maxStep, target);
}

// Clamps t, so a weight outside 0 to 1 cannot carry the result past either end.
float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

// A held or dropping leg moves at the cadence, a standing one at the body's speed. The three cases
// exclude each other within a frame.
void RacerRig::advanceLeg(Leg& leg, bool held, float legSpeed, float bodySpeed,
                          float deltaTime) const {
    // A negative legSpeed counts as zero, since approach() needs a step that is not negative.
    const float cadence = std::max(legSpeed, 0.0f) * deltaTime;
    if (held) {
        leg.lift = approach(leg.lift, 1.0f, cadence / rig::kLiftTime);
        // Reach spans 2, from −1 to +1, hence the factor: at cadence 1 the full swing takes 0.14
        // s, a little longer than the 0.10 s lift.
        leg.reach = approach(leg.reach, 1.0f, 2.0f * cadence / rig::kSwingForwardTime);
        return;
    }
    // Reach is left alone while the foot drops, so it lands where the swing had brought it. The
    // frame in which lift gets to 0 also returns here; the slide back starts on the next one.
    if (leg.lift > 0.0f) {
        leg.lift = approach(leg.lift, 0.0f, cadence / rig::kDropTime);
        return;
    }
    // Standing: the foot stays where it struck while the body moves on over it.
    const float metresPerSecond = bodySpeed / measures::kUnitsPerMetre;
    // One unit of reach is 0.40 m. At 10 m/s a foot that struck at +1 is at −1, 0.80 m further
    // back, after 0.08 s, and then stays there.
    leg.reach = approach(leg.reach, -1.0f, metresPerSecond * deltaTime / rig::kStrideReach);
}

void RacerRig::standInBlocks() {
    const bool rightLeads = anim != nullptr && anim->leadLeg == 1;
    Leg& front = rightLeads ? right : left;
    Leg& back = rightLeads ? left : right;
    front = {0.0f, rig::kBlockFrontFoot / rig::kStrideReach};
    back = {0.0f, rig::kBlockBackFoot / rig::kStrideReach};
}

// Places the foot from the cycle, then bends the thigh and shin to meet it. A null thigh or shin
// skips only the solve: the foot has already moved by then.
void RacerRig::placeLeg(const Leg& leg, engine::GameObject* thigh, engine::GameObject* shin,
                        engine::GameObject* foot, float side, float hipHeight,
                        float hurdleLift) const {
    // A full lift raises the sole 0.30 m, or 0.30 + 0.45 = 0.75 m at full hurdle weight.
    const float soleHeight = leg.lift * (rig::kLiftHeight + hurdleLift);
    const float footZ = leg.reach * rig::kStrideReach;
    if (foot != nullptr) {
        // The feet hang from the pelvis, which stands at hip height over the body's origin.
        foot->setLocalPosition({side, toUnits(soleHeight - hipHeight), toUnits(footZ)});
        foot->setLocalRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    }
    if (thigh == nullptr || shin == nullptr) {
        return;
    }
    // Two-bone solve in the leg's plane: hip at the origin, ankle above the sole.
    const float down = hipHeight - (soleHeight + rig::kAnkleHeight);
    // Kept just under the leg's 0.94 m so the knee never locks quite straight. With the hip at
    // 0.95 m and a grounded foot at full reach, the ankle is √(0.87² + 0.40²) ≈ 0.96 m away: the
    // foot stays where it was put and the drawn leg stops short. The lower bound keeps the
    // division below from a zero divisor.
    const float reachable = rig::kThighLength + rig::kShinLength - 1e-4f;
    const float distance = std::clamp(std::sqrt(down * down + footZ * footZ), 1e-4f, reachable);
    const float toAnkle = std::atan2(footZ, down);
    const float a = rig::kThighLength;
    const float b = rig::kShinLength;
    // The law of cosines gives the angles at the hip and the knee. The clamps keep rounding from
    // pushing an argument outside −1 to 1, where acos gives NaN.
    const float atHip = std::acos(
        std::clamp((a * a + distance * distance - b * b) / (2.0f * a * distance), -1.0f, 1.0f));
    const float atKnee =
        std::acos(std::clamp((a * a + b * b - distance * distance) / (2.0f * a * b), -1.0f, 1.0f));
    // Rotating about the right axis by a positive angle swings a hanging bone backward.
    thigh->setLocalRotation(engine::angleAxis(-glm::degrees(toAnkle + atHip), engine::kRight));
    shin->setLocalPosition({0.0f, -toUnits(rig::kThighLength), 0.0f});
    // atKnee is the inner angle, 180 degrees for a straight leg, so the shin turns by what is
    // missing from that: 150 leaves a bend of 30 degrees backward.
    shin->setLocalRotation(
        engine::angleAxis(glm::degrees(glm::pi<float>() - atKnee), engine::kRight));
}

// The animator's speed scales the time step, so the pose slows with it. With the animator missing
// or inactive, the last pose stays.
void RacerRig::animate() {
    if (animator != nullptr && animator->isActiveAndEnabled()) {
        pose(*animator, scene().time().deltaTime() * animator->speed);
    }
}

void RacerRig::pose(const engine::Animator& animator, float deltaTime) {
    if (ids_.layout != animator.parameterLayout()) {
        using Kind = engine::AnimatorParameterKind;
        // The names are looked up again only when the layout differs from the cached one. The
        // values fill AnimatorIds by position, so their order must match its members.
        ids_ = {animator.parameterLayout(),
                animator.parameterId("legSpeed", Kind::Float),
                animator.parameterId("right", Kind::Bool),
                animator.parameterId("left", Kind::Bool),
                animator.parameterId("upInSet", Kind::Bool),
                animator.parameterId("launch", Kind::Bool),
                animator.parameterId("armFlexR", Kind::Float),
                animator.parameterId("armExtendR", Kind::Float),
                animator.parameterId("armFlexL", Kind::Float),
                animator.parameterId("armExtendL", Kind::Float)};
    }
    const bool running = anim != nullptr && anim->mode == PlayerAnimationV2::Run;
    const float runWeight = anim != nullptr ? anim->runWeight : 0.0f;
    // Outside Run, or without `anim`, the legs return to the blocks stance every frame, so a run
    // begins its cycle from there.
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
    // Blends from the height in the blocks to the running one: risen into set with a runWeight of
    // 0.5, 0.72 and 0.95 give 0.835 m.
    const float hipHeight = lerp(setHeight, racer_settings::kHipHeight, runWeight);
    if (pelvis != nullptr) {
        pelvis->setLocalPosition({0.0f, toUnits(hipHeight), 0.0f});
    }
    const float hurdleLift = anim != nullptr ? anim->hurdleWeight * rig::kHurdleExtraLift : 0.0f;
    // The feet carry the colliders; the rest of the pose only shows.
    const bool shown = scene().shown();
    // Passing a null thigh makes placeLeg() stop after the foot, which is all that a hidden scene
    // needs.
    placeLeg(right, shown ? thighRight : nullptr, shinRight, footRight, legSide, hipHeight,
             hurdleLift);
    placeLeg(left, shown ? thighLeft : nullptr, shinLeft, footLeft, -legSide, hipHeight,
             hurdleLift);

    const float runBend = animator.getBool(ids_.launch) ? rig::kLaunchBendDegrees : 0.0f;
    const float bend = lerp(rig::kSetBendDegrees, runBend, runWeight);
    // Taking away the rest pitch of −40 adds 40 degrees, which cancels the root's turn: the full
    // set bend of 65 gives 105 here, an upright run 40.
    const float chestPitch = -racer_settings::kRootRestPitch + bend;
    // The bend rests for most of a race: the frame then keeps the turn it was given.
    if (chestFrame != nullptr && (!chestPitchSet_ || !engine::sameBits(chestPitch, chestPitch_))) {
        chestFrame->setLocalRotation(engine::angleAxis(chestPitch, engine::kRight));
        // The pitch is recorded only together with a real write, so a chest frame assigned later
        // still gets its first rotation.
        chestPitch_ = chestPitch;
        chestPitchSet_ = true;
    }
    // The jog and arm states are stepped below this point, so they stand still while the scene is
    // hidden and go on from their last values.
    if (!shown) {
        return;
    }

    // The indices follow kRacerLayerNames, counted from 1. Leg and arm layers come in right and
    // left pairs; the right one's weight is read here for both sides.
    const auto weight = [&animator](int layer) { return animator.getLayerWeight(layer); };
    Layers layers;
    layers.cruise = weight(1);
    layers.set = weight(2);
    layers.lean = weight(4);
    layers.hurdleTorso = weight(5);
    layers.runLegs = weight(6);
    layers.driveLegs = weight(8);
    layers.hurdleLegs = weight(10);
    layers.runArms = weight(12);
    layers.driveArms = weight(14);
    layers.hurdleArms = weight(16);
    const bool finished = anim != nullptr && anim->finished;
    // Stepped before the drawing calls, since the upper body and the arms both read it. It takes
    // 0.8 s to go from 0 to 1.
    jog = approach(jog, finished ? 1.0f : 0.0f, deltaTime / rig::kJogBlendSeconds);
    drawUpperBody(layers, bend, dipWeight());
    drawArms(animator, layers, deltaTime);
    drawLegs(layers);
}

// Rises in a straight line over the last 2.5 m: 1 m before the line gives 1 − 1 / 2.5 = 0.6. It
// falls to 0 at once when the racer is past the line or has finished.
float RacerRig::dipWeight() const {
    if (anim == nullptr || anim->raceManager == nullptr || anim->finished ||
        anim->mode != PlayerAnimationV2::Run || anim->raceManager->currentRaceTime() < 3.0f) {
        return 0.0f;
    }
    const engine::Vec3 line = anim->raceManager->finishLinePosition();
    const engine::Vec3 at = gameObject().position();
    const engine::Vec3 heading = anim->gyro != nullptr ? anim->gyro->forward() : engine::kForward;
    // Metres still to run to the line along the heading; behind it or far away, no dip.
    const float ahead = glm::dot(line - at, heading) / measures::kUnitsPerMetre;
    // The sideways test compares x only and allows the width of all the lanes either way from the
    // line's position.
    if (ahead < 0.0f || ahead > rig::kDipDistance ||
        std::abs(line.x - at.x) > toUnits(measures::kLaneWidth * measures::kLaneCount)) {
        return 0.0f;
    }
    return 1.0f - ahead / rig::kDipDistance;
}

void RacerRig::drawUpperBody(const Layers& layers, float setBend, float dip) {
    const float hunch = anim != nullptr ? anim->hunchWeight : 0.0f;
    const float drive = anim != nullptr ? anim->driveWeight * anim->runWeight : 0.0f;
    // The drawn torso shows a share of the lean that the running model gives the root; the
    // layers draw the rest of its carriage.
    const float rootLean = anim != nullptr ? anim->zTilt : 0.0f;
    const float carriage = layers.lean * rig::kLeanCarriageDegrees +
                           hunch * rig::kHunchDegrees * 0.5f + drive * rig::kDriveLeanDegrees +
                           layers.hurdleTorso * rig::kHurdleDiveDegrees + dip * rig::kDipDegrees -
                           layers.cruise * rig::kCruiseUprightDegrees;
    const float running = anim != nullptr ? anim->runWeight : 0.0f;
    // The root already tilts the whole body, so three quarters of its tilt is taken off again:
    // with a zTilt of 20, 15 degrees go and a quarter shows. At runWeight 0 only the set bend is
    // left.
    const float lean = setBend + running * (rig::kRunningLeanDegrees + carriage -
                                            rootLean * (1.0f - rig::kRootLeanShare));
    if (hips != nullptr) {
        // A full jog removes 60 % of the lean: 10 degrees become 4. The rest pitch is cancelled as
        // for the chest frame.
        hips->setLocalRotation(engine::angleAxis(
            -racer_settings::kRootRestPitch + lean * (1.0f - 0.6f * jog), engine::kRight));
    }
    if (spine != nullptr) {
        // Half of the hunch bends the spine, up to 7 degrees; the other half is part of the
        // carriage at the hips, so the back looks rounded.
        spine->setLocalRotation(
            engine::angleAxis(hunch * rig::kHunchDegrees * 0.5f, engine::kRight));
    }
    if (neck != nullptr) {
        // The eyes stay on the track ahead; in the blocks they look down at the line.
        const float look = -(lean + rootLean - setBend) * 0.5f + layers.set * 10.0f;
        neck->setLocalRotation(engine::angleAxis(look, engine::kRight));
    }
}

void RacerRig::drawArms(const engine::Animator& animator, const Layers& layers, float deltaTime) {
    const float flexR = animator.getFloat(ids_.armFlexR);
    const float extendR = animator.getFloat(ids_.armExtendR);
    const float flexL = animator.getFloat(ids_.armFlexL);
    const float extendL = animator.getFloat(ids_.armExtendL);
    const auto follow = [deltaTime](float arm, float target, float flex, float extend) {
        // Moving forward uses the flex float, moving back the extend float. At a float of 1 the
        // rate is 9 per second, so a swing from −1 to +1 takes about 0.22 s. A negative float
        // holds the arm still.
        const float rate = (target > arm ? flex : extend) * rig::kArmFollowRate * deltaTime;
        return approach(arm, target, std::max(rate, 0.0f));
    };
    // Each arm swings against its own leg: forward as the other leg leads. The legs' reaches
    // sit mostly ahead of the hip, so their difference is what swings.
    const float stride = std::clamp(left.reach - right.reach, -1.0f, 1.0f);
    // With the right leg at reach 1 and the left at 0, stride is −1: the right arm heads back and
    // the left one forward.
    armRight = follow(armRight, stride, flexR, extendR);
    armLeft = follow(armLeft, -stride, flexL, extendL);

    // The amplitude is an average weighted by the two layers: equal weights give (62 + 78) / 2 =
    // 70 degrees. The floor avoids dividing by zero when both are 0. Full cruise then takes off 30
    // %, and a full jog leaves 45 % of the rest.
    const float running = std::max(layers.runArms + layers.driveArms, 1e-4f);
    const float amplitude = (layers.runArms * rig::kRunArmSwingDegrees +
                             layers.driveArms * rig::kDriveArmSwingDegrees) /
                            running * (1.0f - 0.15f * layers.cruise * 2.0f) *
                            (1.0f - (1.0f - rig::kJogArmShare) * jog);
    // Over a hurdle the arm opposite the leading leg reaches forward.
    const bool rightLegLeads = right.reach >= left.reach;
    const float hurdle = std::min(layers.hurdleArms, 1.0f);
    const std::pair<engine::GameObject*, engine::GameObject*> arms[] = {
        {upperArmRight, lowerArmRight}, {upperArmLeft, lowerArmLeft}};
    const float swings[] = {armRight, armLeft};
    const bool leads[] = {!rightLegLeads, rightLegLeads};
    for (int s = 0; s < 2; ++s) {
        const float hurdleSwing =
            leads[s] ? rig::kHurdleLeadArmDegrees : -rig::kHurdleTrailArmDegrees;
        float swing = lerp(amplitude * swings[s], hurdleSwing, hurdle);
        // The elbow bends with the swing: 65 degrees fully back, 85 in the middle, 105 fully
        // forward.
        float elbow =
            lerp(rig::kElbowBackDegrees, rig::kElbowForwardDegrees, (swings[s] + 1.0f) * 0.5f);
        elbow = lerp(elbow, leads[s] ? 20.0f : 90.0f, hurdle);
        // In the blocks the arms stand straight down to the track under the bent body.
        const float toTrack = layers.set * (anim != nullptr ? 1.0f : 0.0f);
        // Blended after the stride and the hurdle, so a full set weight overrides both. The arm
        // swings forward by the same 65 degrees as the torso's set bend, which brings it back to
        // vertical.
        swing = lerp(swing, rig::kSetBendDegrees, toTrack);
        elbow = lerp(elbow, 5.0f, toTrack);
        if (arms[s].first != nullptr) {
            // Swing and elbow count forward as positive, while a positive turn about the right
            // axis goes backward, hence the minus signs.
            arms[s].first->setLocalRotation(engine::angleAxis(-swing, engine::kRight));
        }
        if (arms[s].second != nullptr) {
            arms[s].second->setLocalRotation(engine::angleAxis(-elbow, engine::kRight));
        }
    }
}

void RacerRig::drawLegs(const Layers& layers) {
    // Over a hurdle the record's lead leg goes up straight ahead and the other comes round,
    // its thigh out to the side and its knee bent: drawn over the cycle, which keeps the feet.
    const bool rightLeadsHurdle = anim == nullptr || anim->leadLeg == 1;
    const float w = std::clamp(layers.hurdleLegs, 0.0f, 1.0f);
    const std::array<engine::GameObject*, 2> thighs{thighRight, thighLeft};
    const std::array<engine::GameObject*, 2> shins{shinRight, shinLeft};
    const std::array<engine::GameObject*, 2> ankles{ankleRight, ankleLeft};
    const Leg* cycle[] = {&right, &left};
    const float outward[] = {1.0f, -1.0f};
    for (std::size_t s = 0; s < 2; ++s) {
        if (w > 0.0f && thighs[s] != nullptr && shins[s] != nullptr) {
            const bool leads = (s == 0) == rightLeadsHurdle;
            // The right-hand factor applies first: the trail thigh swings 10 degrees ahead and is
            // then turned 65 degrees out to its own side.
            const engine::Quat thigh =
                leads ? engine::angleAxis(-rig::kLeadLegDegrees, engine::kRight)
                      : engine::angleAxis(outward[s] * rig::kTrailLegOutDegrees, engine::kForward) *
                            engine::angleAxis(-rig::kTrailThighDegrees, engine::kRight);
            const engine::Quat shin =
                engine::angleAxis(leads ? 4.0f : rig::kTrailKneeDegrees, engine::kRight);
            // Blends from the rotation that placeLeg() wrote this frame, so it must run after it;
            // without that fresh start the blend would build up from frame to frame. At w = 1 the
            // hurdle pose replaces the solve.
            thighs[s]->setLocalRotation(glm::slerp(thighs[s]->localRotation(), thigh, w));
            shins[s]->setLocalRotation(glm::slerp(shins[s]->localRotation(), shin, w));
        }
        if (ankles[s] != nullptr) {
            // A lifted foot pulls its toes up; a grounded one points them in the drive, but only
            // once it is behind the hip. At lift 0, reach −0.5 and full drive weight that is 12.5
            // degrees. The hurdle adds up to 25 more.
            const float toe = cycle[s]->lift * (layers.runLegs * -rig::kToeUpDegrees) +
                              (1.0f - cycle[s]->lift) * layers.driveLegs * rig::kToePushDegrees *
                                  std::max(0.0f, -cycle[s]->reach) +
                              w * rig::kToePushDegrees;
            ankles[s]->setLocalRotation(engine::angleAxis(toe, engine::kRight));
        }
    }
}

}  // namespace game
