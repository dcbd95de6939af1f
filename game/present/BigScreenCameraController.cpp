/*
 * Swings the board's camera toward the player and zooms it to match the distance, closing the same
 * share of the remaining way for both in each late update.
 */
#include "game/present/BigScreenCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/scene/Scene.h"
#include "game/race/RaceManager.h"

namespace game {

void BigScreenCameraController::lateUpdate() {
    follow(scene().time().deltaTime());
}

void BigScreenCameraController::follow(float deltaTime) {
    if (raceManager == nullptr || raceManager->player == nullptr ||
        raceManager->raceStatus > RaceVocabulary::STATUS_GO) {
        return;
    }
    engine::GameObject& self = gameObject();
    const engine::Vec3 toPlayer = raceManager->player->position() - self.position();
    // The clamp stops the turn from overshooting: a 1/60 s frame closes about 0.27 of the way, and
    // one of 1/16 s or longer closes all of it.
    const float share = std::clamp(tightness * deltaTime, 0.0f, 1.0f);
    const engine::Quat target = engine::lookRotation(toPlayer, engine::kUp);
    self.setRotation(glm::slerp(self.rotation(), target, share));
    if (camera != nullptr) {
        const float distance = std::max(glm::length(toPlayer), 1.0f);
        // At 50 units the angle is about 10.3 degrees; the limits take over nearer than about 12
        // units and beyond about 172.
        const float wanted =
            std::clamp(glm::degrees(2.0f * std::atan(FRAMED_HEIGHT / 2.0f / distance)),
                       MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
        camera->fieldOfView += share * (wanted - camera->fieldOfView);
    }
}

}  // namespace game
