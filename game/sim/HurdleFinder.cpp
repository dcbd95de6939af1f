/*
 * Each frame this turns the indicator to the camera, measures how far the next hurdle of the
 * racer's lane is and shows it as text and colour. Nothing runs before Activate, and the lane and
 * race manager come from the running model that awake looks up, so without that model there is no
 * reading. A probe that finds nothing leaves the largest float, which the range check takes as too
 * far.
 */
#include "game/sim/HurdleFinder.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/WorldMeasures.h"
#include "game/sim/PlayerAnimationV2.h"

namespace game {
namespace {

constexpr float kIndicatorTurnDegrees = 180.0f;

}  // namespace

void HurdleFinder::awake() {
    anim = gameObject().getComponent<PlayerAnimationV2>();
}

void HurdleFinder::Activate(const engine::GameObject* camera) {
    if (indicator != nullptr) {
        indicator->setActive(true);
    }
    isActive = true;
    mainCamera = camera;
    probe_.reset();
}

std::string HurdleFinder::ProximityText(float proximity) {
    // The cast drops the fraction: 7.9 metres reads "7 m".
    return std::to_string(static_cast<int>(proximity * measures::kMetresPerUnit)) + " m";
}

engine::Color HurdleFinder::ProximityColour(float proximity) {
    // At 15 of the 30 units a is 0.5, which gives half red.
    const float a = std::clamp(proximity / DISTANCE_MAX_NOTIFY, 0.0f, 1.0f);
    return {1.0f - a, 0.0f, 0.0f, 1.0f};
}

void HurdleFinder::update() {
    if (!isActive) {
        return;
    }
    faceCamera();
    probe();
    if (closestHurdleProximity > DISTANCE_MAX_NOTIFY) {
        if (indicator != nullptr) {
            indicator->setActive(false);
        }
        return;
    }
    // Speed decides only when the indicator comes back on; being out of range is what hides it.
    if (indicator != nullptr && anim != nullptr && anim->speedHoriz > SHOW_ABOVE_SPEED) {
        indicator->setActive(true);
    }
    if (proximityText != nullptr) {
        proximityText->text = ProximityText(closestHurdleProximity);
        proximityText->color = ProximityColour(closestHurdleProximity);
    }
}

void HurdleFinder::faceCamera() {
    if (indicator == nullptr || mainCamera == nullptr) {
        return;
    }
    indicator->setRotation(mainCamera->rotation());
    indicator->setLocalRotation(indicator->localRotation() *
                                engine::angleAxis(kIndicatorTurnDegrees, engine::kUp));
}

void HurdleFinder::probe() {
    closestHurdleProximity = std::numeric_limits<float>::max();
    if (lookOrigin == nullptr || gyro == nullptr || anim == nullptr ||
        anim->attributes == nullptr) {
        return;
    }
    const engine::Vec3 origin = lookOrigin->position();
    const engine::Vec3 direction = gyro->forward();
    const HurdleManager* hurdles =
        anim->raceManager != nullptr ? anim->raceManager->hurdles() : nullptr;
    if (const auto entry =
            probe_.cast(hurdles, anim->attributes->lane, origin, direction, PROBE_LENGTH)) {
        // The entry is measured along the ray from lookOrigin, so the hit point is rebuilt and
        // measured again from the finder's own object.
        closestHurdleProximity =
            glm::distance(gameObject().position(), origin + direction * *entry);
    }
}

}  // namespace game
