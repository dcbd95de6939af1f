/*
 * Drives one racer: the input read for a tick sets the leg and hurdle flags, applyInput turns them
 * into a start, a launch or hurdle weights, and the fixed step works out lean, animation weights,
 * power and a limited velocity. The first leg input takes the mode from Set to Run. init has to
 * come first, because it copies the stats the formulas use and tells from the object's tag whether
 * this is the player. Longer effects, such as the launch push and the hurdle slowdown, run as
 * routines beside the fixed step and act on the same body.
 */
#include "game/sim/PlayerAnimationV2.h"

#include <algorithm>
#include <cmath>

#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "game/core/SoundIds.h"
#include "game/sim/Controls.h"
#include "game/sim/HurdleController.h"
#include "game/sim/HurdleFeedback.h"
#include "game/sim/HurdleFinder.h"
#include "game/sim/RacerFootV2.h"
#include "game/sim/TimerController.h"

namespace game {
namespace {

constexpr int kLaunchPulses = 15;
constexpr int kLaunchSettleWaits = 10;
constexpr int kDownforcePulses = 15;
constexpr int kHurdleSlowdownPulses = 5;
constexpr double kHurdleSlowdownWait = 1.0 / 90.0;
constexpr float kHurdleSlowdownBaseK = 0.05f;
constexpr float kHurdleSlowdownUntuckedK = 0.075f;
constexpr float kMinimumSlowdownSpeed = 1e-5f;
constexpr engine::Color kHitFlashColour{1.0f, 0.92156863f, 0.015686275f, 1.0f};

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Paths are indexed by tick; a tick past their capacity reads nothing.
template <class T>
bool inPath(const PathArray<T>& path, int tick) {
    return path && tick >= 0 && static_cast<std::size_t>(tick) < path->size();
}

}  // namespace

const PlayerAnimationV2::AnimatorIds& PlayerAnimationV2::ids() {
    if (ids_.layout != animator->parameterLayout()) {
        using Kind = engine::AnimatorParameterKind;
        const engine::Animator& a = *animator;
        ids_.layout = a.parameterLayout();
        ids_.groundContact = a.parameterId("groundContact", Kind::Bool);
        ids_.upInSet = a.parameterId("upInSet", Kind::Bool);
        ids_.onCurve = a.parameterId("onCurve", Kind::Bool);
        ids_.input = a.parameterId("input", Kind::Bool);
        ids_.right = a.parameterId("right", Kind::Bool);
        ids_.left = a.parameterId("left", Kind::Bool);
        ids_.launch = a.parameterId("launch", Kind::Bool);
        ids_.leadLeg = a.parameterId("leadLeg", Kind::Int);
        ids_.limbSpeed = a.parameterId("limbSpeed", Kind::Float);
        ids_.legSpeed = a.parameterId("legSpeed", Kind::Float);
        ids_.armFlexL = a.parameterId("armFlexL", Kind::Float);
        ids_.armExtendL = a.parameterId("armExtendL", Kind::Float);
        ids_.armFlexR = a.parameterId("armFlexR", Kind::Float);
        ids_.armExtendR = a.parameterId("armExtendR", Kind::Float);
        ids_.horizSpeed = a.parameterId("horizSpeed", Kind::Float);
    }
    return ids_;
}

bool PlayerAnimationV2::groundContact() const {
    return (rightFootScript != nullptr && rightFootScript->groundContact) ||
           (leftFootScript != nullptr && leftFootScript->groundContact);
}

// Needs attributes to be set, and raceManager and the foot scripts where there are any: the right
// to false-start and the feet's manager are taken from them here.
void PlayerAnimationV2::init(int event) {
    raceEvent = event;
    setupNametag();
    const PlayerAttributes& a = *attributes;
    pathLength = a.pathLength;

    maxPower = a.POWER * 0.6f;
    turnover = a.TURNOVER;
    quickness_base = a.QUICKNESS;
    fitness = a.FITNESS;
    knee_dominance = a.KNEE_DOMINANCE;
    launch_power = a.LAUNCH_POWER;
    curve_power = a.CURVE_POWER;
    cruise = a.CRUISE + 0.25f;
    leadLeg = a.leadLeg;
    if (animator != nullptr) {
        animator->setInteger(ids().leadLeg, leadLeg);
    }
    // Both arms take the left-arm values; the record's right-arm values stay unused here.
    armFlexL = armFlexR = a.armSpeedFlexL;
    armExtendL = armExtendR = a.armSpeedExtendL;

    // Seeded from the stats, so each racer rises in the blocks with its own, repeatable delay.
    engine::Random& random = engine::sharedRandom();
    // This reseeds the shared generator, so the delay is drawn straight after it; later draws from
    // that generator continue this racer's sequence.
    random.reseed(static_cast<std::int32_t>(a.POWER * a.CRUISE * 100000.0f));
    getInSetPositionDelay = random.value() * 0.3f;

    // Half of this is the speed a racer may gain in one step. With knee_dominance 1 and cruise 0.5
    // it is 1 × 0.88 × 1 = 0.88, which holds the gain to 0.44; more knee_dominance raises it, more
    // cruise lowers it.
    driveModifier =
        std::pow(knee_dominance, 1.5f) * 0.88f * std::pow(2.0f - (cruise + 0.5f), 0.25f);
    torsoAngle_max = 355.0f;
    leanThreshold = knee_dominance * 0.825f;
    torsoAngle_upright = std::pow(knee_dominance, 0.01f) * 320.0f;
    energyCost_base = step * 70.0f;
    energyBurnoutMod = 1.0f;
    energyBurnoutThreshold = 20.0f;
    // Runs from 0.7 at fitness 0.8 to 1 at fitness 1.1, with 0.85 halfway at 0.95; it multiplies
    // the energy cost on bends.
    energyModifier_v2pt02_fitness = 0.7f + 0.3f * clamp01((fitness - 0.8f) / (1.1f - 0.8f));
    // v falls from 1 at turnover 1.0 to 0.85 at 1.02, and w turns the fitness factor back into a
    // share from 0 to 1. Low fitness cancels the turnover saving: with v 0.85 and w 0.5 the result
    // is 0.85 + 0.15 × 0.5 = 0.925.
    const float v = 0.85f + 0.15f * (1.0f - clamp01((turnover - 1.0f) / (1.02f - 1.0f)));
    const float w = clamp01((energyModifier_v2pt02_fitness - 0.7f) / 0.3f);
    energyModifier_v2pt02_turnover = v + (1.0f - v) * (1.0f - w);
    showDust = false;

    const std::string& tag = gameObject().tag;
    if (tag.starts_with(RaceVocabulary::PLAYER_TAG)) {
        isPlayer = true;
        isBot = false;
        if (hudIndicatorRenderer != nullptr) {
            hudIndicatorRenderer->materials = {hudIndicatorMat_player};
        }
        canFalseStart = raceManager != nullptr &&
                        raceManager->currentRaceMode() == RaceVocabulary::RACE_MODE_LIVE;
        isRunningHurdleEvent = RaceVocabulary::IsHurdleEvent(event);
        if (event == RaceVocabulary::RACE_EVENT_400MH) {
            if (auto* finder = gameObject().getComponent<HurdleFinder>()) {
                finder->Activate(raceCamera);
            }
        }
    } else {
        isPlayer = false;
        if (hudIndicatorRenderer != nullptr) {
            hudIndicatorRenderer->materials = {hudIndicatorMat_nonPlayer};
        }
        canFalseStart = false;
        isBot = tag.starts_with(RaceVocabulary::BOT_TAG);
        // This switch covers the player's drag timing and hurdle input only; other racers still
        // take hurdle input from their stored path.
        isRunningHurdleEvent = false;
    }

    // Bots, and ghosts made from bots, run through every hurdle untouched.
    if (isBot || isBotGhost) {
        for (HurdleController* volume : gameObject().getComponentsInChildren<HurdleController>()) {
            volume->gameObject().setActive(false);
        }
    }

    minZTilt = -45.0f;
    setPositionWeightDecreaseSpeed = transitionSpeed * quickness_base * step;
    leanbackJointChangeMagnitude = inputMagnitude = sideLeanDegrees = 0.0f;
    for (RacerFootV2* foot : {rightFootScript, leftFootScript}) {
        if (foot != nullptr) {
            foot->raceManager = raceManager;
        }
    }
    quicknessMod = 1.0f;
    powerMod = 1.0f;
    leanLock = false;
    if (controls != nullptr) {
        controls->hurdleInputDragRight = false;
        controls->hurdleInputDragLeft = false;
    }
    hurdleInputTimeRight = 0.0f;
    hurdleInputTimeLeft = 0.0f;
    placeNametagAboveTarget();
}

// The order matters: the orientation update may move the racer and turn its velocity, and
// HandlePhysics then measures that velocity and uses the new heading for friction and the speed
// limits.
void PlayerAnimationV2::fixedUpdate() {
    if (rb == nullptr || attributes == nullptr) {
        return;
    }
    syncFootColliders();
    if (mode == Run && !finished && oc != nullptr &&
        OrientationController::IsBendEvent(raceEvent)) {
        oc->updateOrientation(true);
    }
    HandlePhysics();
}

// Copies the foot bones' world poses onto the colliders once, then does nothing until
// footCollidersSynced_ is cleared. A foot that lacks its script, collider or bone is passed over,
// and the flag is set all the same.
void PlayerAnimationV2::syncFootColliders() {
    if (footCollidersSynced_) {
        return;
    }
    const std::pair<RacerFootV2*, engine::GameObject*> feet[] = {{rightFootScript, rightFootBone},
                                                                 {leftFootScript, leftFootBone}};
    for (const auto& [foot, bone] : feet) {
        if (foot != nullptr && foot->bc != nullptr && bone != nullptr) {
            engine::GameObject& collider = foot->bc->gameObject();
            collider.setPosition(bone->position());
            collider.setRotation(bone->rotation());
        }
    }
    footCollidersSynced_ = true;
}

void PlayerAnimationV2::HandlePhysics() {
    if (animator != nullptr) {
        animator->setBool(ids().groundContact, groundContact());
    }
    const engine::Vec3 v = rb->velocity();
    speedHoriz = std::sqrt(v.x * v.x + v.z * v.z);
    if (mode == Set) {
        setPositionMode();
    } else if (mode == Run) {
        runMode();
    }
    adjustRotation();
    updateLayerWeights();
    // Nothing between the friction and the speed caps turns the racer.
    const engine::Vec3 forward = heading();
    applyFriction(forward);
    applyPowerModifiers();
    applySpeedModifiers(forward);
    // Stored last, since the layer weights and the speed limits both compare this step's speed
    // with the previous one.
    speedHoriz_lastFrame = speedHoriz;
    if (isRunningHurdleEvent) {
        updateHurdleDragTimes();
    }
}

// Counts how long each drag has been held and drops to 0 on release. readInput cancels a leg's
// input once its time reaches HURDLE_LEG_CANCEL_THRESHOLD.
void PlayerAnimationV2::updateHurdleDragTimes() {
    const bool right = controls != nullptr && controls->hurdleInputDragRight;
    const bool left = controls != nullptr && controls->hurdleInputDragLeft;
    hurdleInputTimeRight = right ? hurdleInputTimeRight + engine::Time::kFixedDeltaTime : 0.0f;
    hurdleInputTimeLeft = left ? hurdleInputTimeLeft + engine::Time::kFixedDeltaTime : 0.0f;
}

void PlayerAnimationV2::setPositionMode() {
    setPositionWeight = 1.0f;
    runWeight = 0.0f;
    if (animator != nullptr) {
        animator->setBool(ids().upInSet, upInSet);
    }
}

void PlayerAnimationV2::runMode() {
    const bool onBend = oc != nullptr && OrientationController::IsBend(oc->trackSegment);
    if (onBend) {
        // Acts only on the change, so the animator and the body's constraints aren't set again at
        // each step of the bend. onCurve also switches on the bend factors for power and energy.
        if (!onCurve) {
            if (animator != nullptr) {
                animator->setBool(ids().onCurve, true);
            }
            rb->setFreezeRotation(true, true, true);
            onCurve = true;
        }
    } else if (onCurve) {
        if (animator != nullptr) {
            animator->setBool(ids().onCurve, false);
        }
        onCurve = false;
    }

    const float pitch = root != nullptr ? rootPitch() : 0.0f;
    // Unwraps the pitch so that leaning past 0 makes no jump: 350 stays 350 and 10 becomes 370.
    // Pitches from 100 up to 290 count as 290, so a measured angle stays far from zero where it
    // serves as a divisor.
    torsoAngle = pitch >= 290.0f ? pitch : (pitch < 100.0f ? pitch + 360.0f : 290.0f);

    // With a base of 1 the value is 1 up to speed 4, 1.25 at speed 5, and stays at 1.35 from 5.4
    // on.
    quickness =
        std::clamp(quickness_base * speedHoriz * 0.25f, quickness_base, 1.35f * quickness_base);
    if (energy < 70.0f) {
        quickness *= std::pow(energy / 70.0f, 0.075f);
    }
    // Comes last, so that neither a low base nor an empty energy store can take the value under
    // 0.95.
    quickness = std::max(quickness, 0.95f);

    if (animator != nullptr) {
        const AnimatorIds& id = ids();
        // The legs' cadence places the feet, whose colliders carry the racer; the arms and
        // the limbs' speed only show.
        animator->setFloat(id.legSpeed, quickness * quicknessMod * (1.0f - 0.25f * hurdleWeight));
        if (scene().shown()) {
            const float limb = quickness * quicknessMod * (1.0f - 0.125f * hurdleWeight);
            animator->setFloat(id.limbSpeed, limb);
            animator->setFloat(id.armFlexL, limb * armFlexL);
            animator->setFloat(id.armExtendL, limb * armExtendL);
            animator->setFloat(id.armFlexR, limb * armFlexR);
            animator->setFloat(id.armExtendR, limb * armExtendR);
        }
    }

    if (speedHoriz >= 5.0f && !showDust) {
        showDust = true;
        if (dustParticles != nullptr) {
            dustParticles->Play();
        }
    } else if (speedHoriz < 5.0f && showDust) {
        showDust = false;
        if (dustParticles != nullptr) {
            dustParticles->Stop();
        }
    }

    setPositionWeight =
        setPositionWeight < 0.0f ? 0.0f : setPositionWeight - setPositionWeightDecreaseSpeed;
    runWeight = std::min(runWeight + setPositionWeightDecreaseSpeed, 1.0f);
}

float PlayerAnimationV2::rootPitch() const {
    // The lean turns the root about its own right axis only, under a body that turns about
    // the vertical only: then the world pitch is the root's own.
    const engine::GameObject* body = root->parent();
    const engine::Quat& lean = root->localRotation();
    if (engine::isPitchOnly(lean) && (body == nullptr || engine::isYawOnly(body->rotation()))) {
        // Most steps leave the lean as it was.
        if (!pitchKnown_ || !engine::sameBits(lean, pitchOf_)) {
            pitchOf_ = lean;
            pitch_ = engine::pitchOfPitchOnly(lean);
            pitchKnown_ = true;
        }
        return pitch_;
    }
    return root->eulerAngles().x;
}

void PlayerAnimationV2::rotateRoot(float degreesAboutRight) {
    if (root != nullptr) {
        // Multiplying on the right turns about the root's own axis, which keeps a pitch-only lean
        // pitch-only for rootPitch.
        root->setLocalRotation(root->localRotation() *
                               engine::angleAxis(degreesAboutRight, engine::kRight));
    }
}

void PlayerAnimationV2::adjustRotation() {
    if (mode == Set) {
        leanWeight += step * 0.5f;
    } else if (mode == Run && !leanLock && !hurdleInput) {
        // hurdleWeight holds the lean back: at 0.25 with both legs held, the root turns by 2 ×
        // 0.75 of rootRotateForwardSpeed in this step.
        const float k = 1.0f - hurdleWeight;
        const int held = (rightInput ? 1 : 0) + (leftInput ? 1 : 0);
        if (held > 0) {
            for (int i = 0; i < held; ++i) {
                leanWeight += k * leanWeightIncreaseSpeed;
                rotateRoot(k * rootRotateForwardSpeed);
                zTilt += k * rootRotateForwardSpeed;
            }
        } else {
            leanWeight -= k * leanWeightDecreaseSpeed;
            rotateRoot(-k * rootRotateBackwardSpeed);
            zTilt -= k * rootRotateBackwardSpeed;
        }
    }
    leanWeight = clamp01(leanWeight);
    // zTilt adds up what was given to the root, so the excess can be turned back: at 47 the root
    // goes back by 2. Changing one without the other would break the limits.
    if (zTilt > 45.0f) {
        rotateRoot(-(zTilt - 45.0f));
        zTilt = 45.0f;
    }
    if (zTilt < minZTilt) {
        rotateRoot(minZTilt - zTilt);
        zTilt = minZTilt;
    }
}

void PlayerAnimationV2::updateLayerWeights() {
    // The lean counts less as speed grows. With TRANSITION_PIVOT_SPEED 100 the bracket reaches 0
    // at speed 14.25, and at half that speed a full lean gives 0.5.
    driveWeight = std::min(
        leanWeight * (1.0f - speedHoriz / (attributes->TRANSITION_PIVOT_SPEED * 0.1425f)), 0.8f);
    if (speedHoriz > speedHoriz_lastFrame) {
        cruiseWeight = std::max(cruiseWeight - cruiseWeightDecreaseSpeed, 0.0f);
    } else if (speedHoriz > 15.0f) {
        cruiseWeight += cruise * step;
    }
    // Applied again at each step, so the weight fades quickly: at speed 5 it halves every time.
    if (speedHoriz < 10.0f) {
        cruiseWeight *= speedHoriz / 10.0f;
    }
    // In the blocks the torso angle is still 0; 0 × 313 / 0 would make the weight NaN for
    // good, so the angle scaling applies only once an angle has been measured.
    if (torsoAngle > 0.0f) {
        // 313 is the neutral angle: 350 leaves about 0.89 of the weight at each step, while
        // smaller angles raise it, up to 1.
        cruiseWeight = clamp01(cruiseWeight * 313.0f / torsoAngle);
    } else {
        cruiseWeight = clamp01(cruiseWeight);
    }
    setAnimationLayers();
}

engine::Vec3 PlayerAnimationV2::heading() const {
    return gyro != nullptr ? gyro->forward() : gameObject().forward();
}

void PlayerAnimationV2::applyFriction() {
    applyFriction(heading());
}

void PlayerAnimationV2::applyFriction(const engine::Vec3& heading) {
    // Points against the heading, not the velocity, and grows with speed. The field is refreshed
    // even in the air, but the force acts only with a foot on the ground.
    friction = -heading * speedHoriz * frictionMagnitude;
    if (groundContact()) {
        rb->addForce(friction);
    }
}

void PlayerAnimationV2::applyPowerModifiers() {
    float p = maxPower;
    if (rightFootScript != nullptr && leftFootScript != nullptr && rightFootScript->groundContact &&
        leftFootScript->groundContact) {
        p *= 0.2f;
    }
    float f = 1.0f;
    const float m = rightFootScript != nullptr ? rightFootScript->leanMagnitude : 0.0f;
    // The eighth power makes a small excess costly: 10% over the threshold leaves about 0.47 of
    // the power.
    if (m > leanThreshold) {
        f = std::pow(leanThreshold / m, 8.0f);
        p *= f;
    }
    if (torsoAngle < torsoAngle_upright) {
        f = torsoAngle / torsoAngle_upright;
        p *= f;
    }
    if (onCurve) {
        f = curve_power * 0.95f;
        p *= f;
    }
    // f still holds the last factor set above and enters again here. With f at 1 and energy 40 the
    // power is multiplied by 0.5^0.95, about 0.52.
    if (energy < 80.0f) {
        float E = energy;
        // Below the threshold E no longer follows energy but comes from energyBurnoutMod, which
        // eases from 1 towards 0.5 and so takes E from 50 towards 25. Nothing here brings it back
        // up; init resets it.
        if (energy < energyBurnoutThreshold) {
            const float t = clamp01(speedHoriz / 27.0f * 0.25f * step);
            energyBurnoutMod += (0.5f - energyBurnoutMod) * t;
            E = energyBurnoutMod * 50.0f;
        }
        p *= std::pow(f * E / 80.0f, 0.95f);
    }
    power = p * powerMod;
}

void PlayerAnimationV2::applySpeedModifiers() {
    applySpeedModifiers(heading());
}

void PlayerAnimationV2::applySpeedModifiers(const engine::Vec3& heading) {
    engine::Vec3 v = rb->velocity();
    if ((heading.z > 0.0f && v.z < 0.0f) || (heading.z <= 0.0f && v.z > 0.0f)) {
        v.z = 0.0f;
    }
    // Limits the gain per step: with 10 before and driveModifier 0.88 the cap is 10.44, and a
    // speed of 11 is scaled down to it with the direction kept.
    const float cap = speedHoriz_lastFrame + driveModifier * 0.5f;
    engine::Vec2 horizontal{v.x, v.z};
    const float length = std::sqrt(horizontal.x * horizontal.x + horizontal.y * horizontal.y);
    if (speedHoriz > cap && length > cap) {
        horizontal *= cap / length;
    } else {
        // Limits the loss to 5%: from 10, a drop to 9 is raised to 9.5. A length near zero has no
        // direction to scale, so the velocity becomes 0 instead of being divided by it.
        const float floor = 0.95f * speedHoriz_lastFrame;
        if (speedHoriz < floor) {
            horizontal = length > 1e-5f ? horizontal * (floor / length) : engine::Vec2{0.0f};
        }
    }
    v.x = horizontal.x;
    v.z = horizontal.y;
    v.y = std::min(v.y, MAX_UPWARD_SPEED);
    rb->setVelocity(v);
}

void PlayerAnimationV2::applyInput(int tick) {
    if (mode == Set) {
        // The input that ends the set position only changes the mode, and on a tick up to 1 starts
        // a false start where allowed; the launch waits for the next call with a leg held.
        if (rightInput || leftInput) {
            mode = Run;
            if (tick <= 1 && canFalseStart && raceManager != nullptr) {
                raceManager->beginFalseStart();
            }
        }
        return;
    }
    if (mode != Run) {
        return;
    }
    if (animator != nullptr) {
        const AnimatorIds& id = ids();
        animator->setBool(id.input, rightInput || leftInput);
        animator->setBool(id.right, rightInput);
        animator->setBool(id.left, leftInput);
    }
    if (rightFootScript != nullptr) {
        rightFootScript->input = rightInput;
    }
    if (leftFootScript != nullptr) {
        leftFootScript->input = leftInput;
    }
    // When both legs come in the first running tick, the right leg's launch is the one.
    if (rightInput && !launchFlag) {
        launchFlag = true;
        startRoutine("launch", launch(leadLeg == 1));
    }
    if (leftInput && !launchFlag) {
        launchFlag = true;
        startRoutine("launch", launch(leadLeg == 0));
    }
    if (hurdleInput) {
        startRoutine("AddHurdleDownforce", AddHurdleDownforce());
        hurdleWeight += HurdleWeightIncreaseSpeed;
        hurdleWeightPersistent += 0.1f * HurdleWeightIncreaseSpeed;
        hurdleWeightTorso += HurdleWeightIncreaseSpeedTorso;
        hurdleWeightArms += HurdleWeightIncreaseSpeedArms;
    } else {
        hurdleWeight -= HurdleWeightDecreaseSpeed;
        hurdleWeightPersistent -= 0.1f * HurdleWeightDecreaseSpeed;
        hurdleWeightTorso -= HurdleWeightDecreaseSpeedTorso;
        hurdleWeightArms -= HurdleWeightDecreaseSpeedArms;
    }
    hurdleWeight = clamp01(hurdleWeight);
    hurdleWeightPersistent = clamp01(hurdleWeightPersistent);
    hurdleWeightTorso = clamp01(hurdleWeightTorso);
    hurdleWeightArms = clamp01(hurdleWeightArms);
}

void PlayerAnimationV2::readInput(int tick) {
    // A recording goes before the live controls. Past its end this returns with the flags
    // untouched, so the last inputs stay.
    if (isPlayer && recordedInputs != nullptr) {
        const InputRecording& r = *recordedInputs;
        const auto at = static_cast<std::size_t>(tick);
        if (tick < 0 || at >= r.rightInputPath.size() || at >= r.leftInputPath.size() ||
            at >= r.hurdleInputPath.size()) {
            return;
        }
        rightInput = r.rightInputPath[at] == 1;
        leftInput = r.leftInputPath[at] == 1;
        hurdleInput = isRunningHurdleEvent && r.hurdleInputPath[at] == 1;
        return;
    }
    if (isPlayer) {
        const bool right = controls != nullptr && controls->rightInput;
        const bool left = controls != nullptr && controls->leftInput;
        const bool drag = controls != nullptr &&
                          (controls->hurdleInputDragRight || controls->hurdleInputDragLeft);
        // The leg may still be pressed on the controls, but a long enough hurdle drag on its side
        // makes it count as released.
        rightInput = right && hurdleInputTimeRight < HURDLE_LEG_CANCEL_THRESHOLD;
        leftInput = left && hurdleInputTimeLeft < HURDLE_LEG_CANCEL_THRESHOLD;
        hurdleInput = isRunningHurdleEvent && drag;
        return;
    }
    const PlayerAttributes& a = *attributes;
    // All three paths must cover the tick or no flag changes, so the flags never mix entries of
    // different ticks.
    if (tick >= pathLength || !inPath(a.rightInputPath, tick) || !inPath(a.leftInputPath, tick) ||
        !inPath(a.hurdleInputPath, tick)) {
        return;
    }
    rightInput = (*a.rightInputPath)[static_cast<std::size_t>(tick)] == 1;
    leftInput = (*a.leftInputPath)[static_cast<std::size_t>(tick)] == 1;
    hurdleInput = (*a.hurdleInputPath)[static_cast<std::size_t>(tick)] == 1;
}

void PlayerAnimationV2::readInputFalseStart(int tick) {
    // Tick 0 has no earlier entry: the legs count as released.
    const PlayerAttributes& a = *attributes;
    // Reads one tick behind readInput: tick 5 uses entry 4. A tick outside a path releases that
    // leg here instead of keeping its last input.
    const int previous = tick - 1;
    rightInput = inPath(a.rightInputPath, previous) &&
                 (*a.rightInputPath)[static_cast<std::size_t>(previous)] == 1;
    leftInput = inPath(a.leftInputPath, previous) &&
                (*a.leftInputPath)[static_cast<std::size_t>(previous)] == 1;
    hurdleInput = false;
}

void PlayerAnimationV2::setPositionAndVelocity(int tick) {
    const PlayerAttributes& a = *attributes;
    // Set before the range check, so the lock also takes hold after the paths have ended. A
    // leanLockTick of 0 means no lock.
    leanLock = a.leanLockTick > 0 && a.leanLockTick < tick;
    if (tick >= pathLength || !inPath(a.velMagPath, tick) || !inPath(a.velPathY, tick) ||
        !inPath(a.posPathY, tick) || !inPath(a.posPathZ, tick)) {
        return;
    }
    const auto at = static_cast<std::size_t>(tick);
    const float m = (*a.velMagPath)[at];
    const float vy = (*a.velPathY)[at];
    const float y = (*a.posPathY)[at];
    const float z = (*a.posPathZ)[at];

    const engine::Vec3 v = rb->velocity();
    // Scaling up by 100 first lets the clamp set the length: a speed of 8 becomes 800 and is cut
    // to a recorded 9, with the simulated direction kept. A standing racer stays at 0.
    engine::Vec2 h{100.0f * v.x, 100.0f * v.z};
    const float length = std::sqrt(h.x * h.x + h.y * h.y);
    if (length > m) {
        h *= m / length;
    }
    rb->setVelocity({h.x, vy, h.y});

    // On the home straight, height and z are drawn to the recorded path while x stays the
    // simulated one. Within 2 units of the finish line position the racer is put on the recorded
    // values at once; elsewhere it closes only the share step of the gap each time.
    if (oc != nullptr && oc->trackSegment == OrientationController::SEGMENT_HOME_STRAIGHT &&
        raceManager != nullptr) {
        engine::GameObject& body = gameObject();
        const engine::Vec3 p = body.position();
        const engine::Vec3 target{p.x, y, z};
        if (glm::distance(p, raceManager->finishLinePosition()) <= 2.0f) {
            body.setPosition(target);
        } else {
            body.setPosition(p + (target - p) * clamp01(step));
        }
    }
}

void PlayerAnimationV2::updateEnergy(float speed, float swingTimeBonus) {
    // At speed 27 the speed factor is 1, at 13.5 about 0.18. A swing bonus of 2.0736 halves the
    // cost compared with none, and a full cruiseWeight takes off a third.
    float cost = energyCost_base * std::pow(speed / 27.0f, 2.5f) *
                 (2.0f - swingTimeBonus / 2.0736f) * (2.0f - fitness) *
                 (1.0f - cruiseWeight / 3.0f);
    // A NaN, as a negative speed would give, costs nothing, because it would otherwise stay in
    // energy for good. Any other cost is at least 0.1 before the bend factors.
    cost = std::isnan(cost) ? 0.0f : std::max(cost, 0.1f);
    if (onCurve) {
        cost *= energyModifier_v2pt02_fitness * energyModifier_v2pt02_turnover;
    }
    energy = std::max(energy - cost, 0.0f);
    if (emc != nullptr) {
        emc->adjustForEnergyLevel(energy);
    }
}

engine::Routine PlayerAnimationV2::launch(bool leadLegLaunch) {
    if (raceManager != nullptr && attributes != nullptr) {
        raceManager->kickStartingBlock(attributes->lane);
    }
    if (isPlayer && raceManager != nullptr &&
        raceManager->currentRaceMode() == RaceVocabulary::RACE_MODE_LIVE) {
        raceManager->playSound(SoundIds::BLOCK_EXIT);
    }
    if (animator != nullptr) {
        animator->setBool(ids().launch, true);
    }
    hurdleWeightTorso = 0.0f;
    hunchWeight = 0.0f;
    cruiseWeight = 0.0f;
    hurdleWeight = 0.0f;
    float P = launch_power * 27.489f;
    if (!leadLegLaunch) {
        P *= 0.2f;
    }
    const engine::Vec3 U = engine::kUp * (launch_power * 0.35f);
    // Spreads the push over 15 pulses and asks for the heading each time, so it follows a turning
    // racer. With the 10 waits after it, the animator's launch flag stays on for 25 waits.
    for (int i = 0; i < kLaunchPulses; ++i) {
        rb->addForce(P * (heading() + U));
        co_await engine::seconds(step);
    }
    for (int i = 0; i < kLaunchSettleWaits; ++i) {
        co_await engine::seconds(step);
    }
    if (animator != nullptr) {
        animator->setBool(ids().launch, false);
    }
    EnableWindParticles(true);
}

// Two waits follow each push, so the 15 pushes span about 15 / 60 = 0.25 seconds plus 15 steps.
// The loop doesn't look at the hurdle input, so letting go doesn't end it early.
engine::Routine PlayerAnimationV2::AddHurdleDownforce() {
    for (int i = 0; i < kDownforcePulses; ++i) {
        rb->addForce(-engine::kUp * 2.0f);
        co_await engine::seconds(1.0 / 60.0);
        co_await engine::seconds(step);
    }
}

// Only the player pays for a hit. The flash strength is 0.5 at hurdleWeight 0 and falls to 0.25 at
// hurdleWeight 0.5, where it stays.
void PlayerAnimationV2::OnHurdleHit(float slowdownMagnitude) {
    if (!isPlayer) {
        return;
    }
    startRoutine("ApplyHurdleSlowdown", ApplyHurdleSlowdown(slowdownMagnitude));
    if (hurdleFeedback != nullptr) {
        hurdleFeedback->ScreenFlashHurdle(kHitFlashColour,
                                          std::max(1.0f - hurdleWeight, 0.5f) * 0.5f);
        hurdleFeedback->PlaySound(HurdleFeedback::QUICK_CHEER);
    }
}

engine::Routine PlayerAnimationV2::ApplyHurdleSlowdown(float slowdownMagnitude) {
    // Taken once, so the pushes don't weaken as the racer slows, while k and the direction are
    // worked out anew for each: k is 0.05 at hurdleWeight 1 and 0.125 at 0.
    const float F = slowdownMagnitude * glm::length(rb->velocity());
    for (int i = 0; i < kHurdleSlowdownPulses; ++i) {
        const float k =
            kHurdleSlowdownBaseK + kHurdleSlowdownUntuckedK * clamp01(1.0f - hurdleWeight);
        const engine::Vec3 v = rb->velocity();
        const float speed = glm::length(v);
        const engine::Vec3 direction =
            speed > kMinimumSlowdownSpeed ? v / speed : engine::Vec3{0.0f};
        rb->addForce(-direction * F * k);
        co_await engine::seconds(kHurdleSlowdownWait);
    }
}

void PlayerAnimationV2::GetInSetPosition() {
    startRoutine("GetInSetPosition", setPositionRoutine());
}

engine::Routine PlayerAnimationV2::setPositionRoutine() {
    co_await engine::seconds(getInSetPositionDelay);
    upInSet = true;
    if (isPlayer && raceManager != nullptr) {
        raceManager->playSound(SoundIds::BLOCK_RATTLE);
    }
}

void PlayerAnimationV2::hide() {
    if (attributes == nullptr) {
        return;
    }
    const PlayerAttributes& a = *attributes;
    for (engine::MeshRenderer* r : {a.smr_dummy, a.smr_top, a.smr_bottoms, a.smr_shoes, a.smr_socks,
                                    a.smr_headband, a.smr_sleeve}) {
        if (r != nullptr) {
            r->setEnabled(false);
        }
    }
}

void PlayerAnimationV2::turnTowardsY(float y) {
    const engine::Quat turn = engine::angleAxis(y, engine::kUp);
    // The gyro turns too, since heading() prefers it to the body and would otherwise keep the old
    // direction for the launch, friction and speed limits.
    for (engine::GameObject* o : {&gameObject(), gyro}) {
        if (o == nullptr) {
            continue;
        }
        if (engine::isYawOnly(o->rotation())) {
            // No pitch or roll to keep.
            o->setRotation(turn);
        } else {
            engine::Vec3 e = o->eulerAngles();
            e.y = y;
            o->setEulerAngles(e);
        }
    }
}

}  // namespace game
