// The presentation duties of the running model: animation layers, the late step's pose
// corrections, the name tag, the particles and the vanishing puff.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/text/ProfanityCensor.h"
#include "engine/text/Utf8.h"
#include "game/sim/PlayerAnimationV2.h"
#include "game/sim/RacerFootV2.h"

namespace game {
namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

/// An angle in degrees brought into −180..180.
float signedDegrees(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270
    // becomes −90.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

/// Turns `bone` by `degrees` about the world axis `axis`, about its own position.
void turn(engine::GameObject* bone, const engine::Vec3& axis, float degrees) {
    if (bone != nullptr && degrees != 0.0f) {
        // The turn multiplies from the left, which applies it in world axes; on the right it would
        // use the bone's own axes.
        bone->setRotation(engine::angleAxis(degrees, axis) * bone->rotation());
    }
}

/// How far a hanging bone swings forward of its parent's downward axis, in degrees about the
/// parent's right axis (positive forward): the bone's own swing.
float forwardSwing(const engine::GameObject& bone) {
    // The bone's downward direction in its parent's frame: straight down gives 0 degrees, and
    // pointing along the parent's +z gives 90.
    const engine::Vec3 down = bone.localRotation() * -engine::kUp;
    return glm::degrees(std::atan2(down.z, -down.y));
}

/// The thigh's yaw as the leg corrections read it: 90 hanging straight down, larger swung
/// forward, smaller swung back.
float thighYaw(const engine::GameObject& thigh) {
    return 90.0f + forwardSwing(thigh);
}

/// The thigh's swing forward of the world's vertical, about the heading's right axis, −180..180.
float worldPitch(const engine::GameObject& thigh, const engine::Vec3& forward) {
    const engine::Vec3 down = thigh.rotation() * -engine::kUp;
    return signedDegrees(glm::degrees(std::atan2(glm::dot(down, forward), -down.y)));
}

}  // namespace

const engine::Material PlayerAnimationV2::hudIndicatorMat_player{
    "hudIndicatorMat_player", {1.0f, 0.84f, 0.2f, 1.0f}, 0.0f, 3000};
const engine::Material PlayerAnimationV2::hudIndicatorMat_nonPlayer{
    "hudIndicatorMat_nonPlayer", {0.85f, 0.9f, 1.0f, 0.8f}, 0.0f, 3000};

void PlayerAnimationV2::setAnimationLayers() {
    const bool running = mode == Run;
    // Full up to a torso angle of 300 and gone at 320, so 310 gives 0.5. Both weights are set
    // before the drawing check, so they stay current in a scene that is not shown.
    hunchWeight = running ? 1.0f - clamp01((torsoAngle - 300.0f) / 20.0f) : 0.0f;
    leanbackWeight = running ? 1.0f - clamp01((torsoAngle - 290.0f) / (303.0f - 290.0f)) : 0.0f;
    // The layers and the speed parameter only draw the athlete.
    if (animator == nullptr || !scene().shown()) {
        return;
    }
    // The order of the entries is the order of the animator's layers, starting at layer 1. The
    // lean and drive pairs share out runWeight: a leanWeight of 0.25 at full runWeight gives 0.75
    // and 0.25.
    const float weights[RACER_LAYER_COUNT] = {
        runWeight * std::min(cruiseWeight, 0.5f),
        setPositionWeight,
        runWeight * (1.0f - leanWeight),
        runWeight * leanWeight,
        std::max(hurdleWeightTorso * 0.48f, 0.0f),
        runWeight * (1.0f - driveWeight),
        runWeight * (1.0f - driveWeight),
        runWeight * driveWeight,
        runWeight * driveWeight,
        hurdleWeight,
        hurdleWeight,
        runWeight * (1.0f - driveWeight),
        runWeight * (1.0f - driveWeight),
        runWeight * driveWeight,
        runWeight * driveWeight,
        hurdleWeightArms * 1.5f,
        hurdleWeightArms * 1.5f,
    };
    // Layer 0 is left alone, and an animator with fewer layers than the table takes just the
    // entries it has.
    for (int layer = 1; layer <= RACER_LAYER_COUNT && layer < animator->layerCount(); ++layer) {
        animator->setLayerWeight(layer, weights[layer - 1]);
    }
    animator->setFloat(ids().horizSpeed, speedHoriz / 28.0f);
}

void PlayerAnimationV2::update() {
    footCollidersSynced_ = false;
    if (scene().shown()) {
        moveNametag(scene().time().deltaTime());
    }
}

void PlayerAnimationV2::lateUpdate() {
    // The colliders are synced whether or not the scene is shown, since the strikes depend on
    // them; the pose corrections are for drawing alone.
    syncFootColliders();
    if (scene().shown()) {
        correctPose(scene().time().deltaTime());
    }
}

void PlayerAnimationV2::correctPose(float frameTime) {
    // Eases toward leanbackWeight by the frame time's share of the gap: a gap of 0.6 closes by
    // 0.01 in a frame of 1/60 s. The clamp keeps a frame longer than a second from overshooting.
    const float m = leanbackJointChangeMagnitude +=
        (leanbackWeight - leanbackJointChangeMagnitude) * clamp01(frameTime);
    inputMagnitude = 1.0f;
    const engine::GameObject* heading = gyro != nullptr ? gyro : &gameObject();
    const engine::Vec3 right = heading->right();
    const engine::Vec3 up = heading->up();
    const engine::Vec3 forward = heading->forward();
    engine::GameObject* const upperLegs[] = {rightUpperLeg, leftUpperLeg};

    if (hurdleWeight <= 0.0f) {
        // The upright sprint's correction, up to 13 degrees. It grows over speeds 20 to 24 and
        // torso angles 315 to 320, and the two shares multiply: speed 22 at angle 320 gives 6.5.
        const float k = 13.0f * clamp01(clamp01((speedHoriz - 20.0f) * 0.25f) *
                                        clamp01((torsoAngle - 315.0f) / 5.0f));
        if (k > 0.0f) {
            for (engine::GameObject* leg : upperLegs) {
                if (leg != nullptr) {
                    const float y = thighYaw(*leg);
                    // A thigh hanging down or swung back takes the whole change, one at a yaw of
                    // 135 half of it, and one raised to 180 none.
                    const float change = k * (1.0f - clamp01((y - 90.0f) / 90.0f));
                    // Less yaw is a swing back: a turn about the right axis.
                    leg->setLocalRotation(leg->localRotation() *
                                          engine::angleAxis(change, engine::kRight));
                }
            }
        }
    }

    if (m > 0.0f) {
        const std::pair<engine::GameObject*, engine::GameObject*> feet[] = {{rightAnkle, rightFoot},
                                                                            {leftAnkle, leftFoot}};
        const RacerFootV2* footScripts[] = {rightFootScript, leftFootScript};
        for (int s = 0; s < 2; ++s) {
            if (footScripts[s] != nullptr && footScripts[s]->input) {
                // The foot gets the opposite of the ankle's turn, so a foot that hangs below the
                // ankle in the skeleton keeps its world rotation. This pair uses the weight
                // itself, not the eased m.
                turn(feet[s].first, right, leanbackWeight * 20.0f);
                turn(feet[s].second, -right, leanbackWeight * 20.0f);
            }
        }
        for (engine::GameObject* leg : upperLegs) {
            // The two minus signs cancel: at full m each thigh turns 9 degrees about the right
            // axis, which is backward.
            turn(leg, -right, m * 45.0f * -0.2f);
        }
        for (engine::GameObject* leg : upperLegs) {
            if (leg != nullptr) {
                const float x = worldPitch(*leg, forward);
                // Measured after the turn above. Only the part beyond 62 degrees is taken back,
                // scaled by m: a thigh at 72 with m at 0.5 ends at 67.
                if (x > 62.0f) {
                    turn(leg, right, (x - 62.0f) * m);
                }
            }
        }
        turn(rightUpperArm, right, m * 45.0f * 0.3f);
        turn(leftUpperArm, right, m * 45.0f * 0.3f);
        // The two arms turn in opposite senses about the up axis, which keeps the pose symmetric:
        // 18 degrees each at full m.
        turn(rightUpperArm, -up, m * 45.0f * 0.4f);
        turn(leftUpperArm, up, m * 45.0f * 0.4f);
        for (engine::GameObject* arm : {rightLowerArm, leftLowerArm}) {
            if (arm != nullptr) {
                turn(arm, -right, m * 45.0f * 0.7f);
                // The elbow's bend (a forward swing of the forearm) stops at 115 degrees.
                const float bend = -forwardSwing(*arm);
                if (bend > 115.0f) {
                    arm->setLocalRotation(arm->localRotation() *
                                          engine::angleAxis(bend - 115.0f, engine::kRight));
                }
            }
        }
        // The hips turn after the thigh limit has been measured, so this turn is not part of that
        // measure.
        turn(hips, right, m * 45.0f * 0.7f);
    }

    // The replay lean below comes after this call, so the call works on the pose without it.
    syncFootColliders();

    if (raceManager != nullptr &&
        raceManager->currentRaceMode() == RaceVocabulary::RACE_MODE_REPLAY) {
        // Leans up to 14 degrees on the curve, reached at a speed of 15; a speed of 7.5 gives 7,
        // and off the curve the target is 0.
        const float target = std::min(speedHoriz / 15.0f, 1.0f) * 14.0f * (onCurve ? 1.0f : 0.0f);
        // Each call closes 1.5% of the gap, so entering the curve at full speed starts with a lean
        // of 0.21 degrees and does not snap.
        sideLeanDegrees += (target - sideLeanDegrees) * 0.015f;
        turn(hips, forward, sideLeanDegrees);
    }
}

void PlayerAnimationV2::setupNametag() {
    if (nametag == nullptr || nametagText == nullptr || attributes == nullptr) {
        return;
    }
    nametagText->gameObject().setActive(true);
    const engine::ProfanityCensor* censor =
        raceManager != nullptr ? raceManager->nameCensor() : nullptr;
    const std::string name =
        censor != nullptr ? censor->censor(attributes->racerName) : attributes->racerName;
    nametagText->text = "<sprite=" + std::to_string(attributes->flagNumber) + "> " + name;
    if (nametagBg != nullptr) {
        // Measured on the name as shown, after the censor and without the flag's sprite tag.
        const auto length = static_cast<float>(engine::utf16Length(name));
        engine::Vec3 scale = nametagBg->localScale();
        // Names shorter than 6.5 units share one minimum width; beyond that the width grows in
        // proportion. Only x changes, so the plate keeps its height.
        scale.x = std::max(length, 6.5f) * 0.3328343f / 15.0f;
        nametagBg->setLocalScale(scale);
    }
}

void PlayerAnimationV2::moveNametag(float frameTime) {
    if (nametag == nullptr || nametagTargetPosition == nullptr || raceManager == nullptr) {
        return;
    }
    const engine::Vec3 target = nametagTargetPosition->position();
    if (raceManager->seenInFirstPerson(gameObject())) {
        // In first person the tag is set straight to its place, without the easing that would let
        // it trail the view.
        nametag->setPosition(target + engine::kUp * NAMETAG_FIRST_PERSON_HEIGHT);
    } else {
        // Closes 20 × frame time of the gap: a third at 60 frames a second, all of it once a frame
        // lasts 0.05 s.
        nametag->setPosition(nametagPositionLastFrame +
                             (target - nametagPositionLastFrame) * clamp01(20.0f * frameTime));
    }
    if (nametagText != nullptr && raceCamera != nullptr) {
        engine::GameObject& visual = nametagText->gameObject();
        const engine::Vec3 toCamera = raceCamera->position() - visual.position();
        // Normalizing a vector of no length would give an invalid rotation, so a camera at the
        // tag's own position leaves the rotation as it was.
        if (glm::length(toCamera) > 1e-4f) {
            visual.setRotation(glm::quatLookAtLH(glm::normalize(toCamera), engine::kUp));
        }
    }
    nametagPositionLastFrame = nametag->position();
}

void PlayerAnimationV2::placeNametagAboveTarget() {
    if (nametag != nullptr && nametagTargetPosition != nullptr) {
        nametag->setPosition(nametagTargetPosition->position() + engine::kUp * NAMETAG_DROP_HEIGHT);
        // moveNametag eases from this stored position, so without the update the tag would slide
        // in from its old place.
        nametagPositionLastFrame = nametag->position();
    }
}

void PlayerAnimationV2::EnableWindParticles(bool active) {
    for (engine::GameObject* wind : windParticles) {
        if (wind != nullptr) {
            wind->setActive(active);
        }
    }
}

bool PlayerAnimationV2::windParticlesActive() const {
    // One active emitter is enough; unset entries count as inactive.
    return std::any_of(windParticles.begin(), windParticles.end(),
                       [](const engine::GameObject* w) { return w != nullptr && w->activeSelf(); });
}

engine::Routine PlayerAnimationV2::pop(float delay) {
    co_await engine::seconds(delay);
    if (popParticles != nullptr) {
        popParticles->Play();
    }
    for (engine::ParticleSystem* p : {sweatParticles, dustParticles}) {
        if (p != nullptr) {
            // The sweat and dust objects are switched off whole, while the puff's object is left
            // alone so that it can play out.
            p->gameObject().setActive(false);
        }
    }
    // Without smr_dummy the racer and its name tag stay visible; only the particles change.
    if (attributes != nullptr && attributes->smr_dummy != nullptr) {
        hide();
        if (nametagText != nullptr) {
            nametagText->gameObject().setActive(false);
        }
    }
}

}  // namespace game
