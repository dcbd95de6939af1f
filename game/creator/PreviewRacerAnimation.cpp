/*
 * Moves the preview racer by placing its body root so that the foot bone meets a wanted height.
 * land starts a countdown, and each update turns the time left into a hop height and calls
 * resetPos to apply it.
 */
#include "game/creator/PreviewRacerAnimation.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace game {

void PreviewRacerAnimation::land() {
    if (animator != nullptr) {
        animator->setTrigger("Land");
    }
    hopTime_ = LAND_SECONDS;
}

void PreviewRacerAnimation::resetPos() {
    if (bodyT == nullptr || footT == nullptr || platformT == nullptr) {
        return;
    }
    engine::Vec3 p = bodyT->position();
    // Shifts the body by the foot's error: platform at 1.0, hop 0.15 and foot at 1.2 move it by
    // -0.05.
    p.y += platformT->position().y + hop_ - footT->position().y;
    bodyT->setPosition(p);
}

void PreviewRacerAnimation::setVisibility(bool visible) {
    if (bodyT == nullptr) {
        return;
    }
    bodyT->setPosition(visible ? visibleLoc : invisibleLoc);
    if (platformT != nullptr) {
        platformT->setPosition(bodyT->position());
    }
}

void PreviewRacerAnimation::update() {
    // The pass that runs the time out still places the racer with a hop of 0; only later passes
    // stop here.
    if (hopTime_ <= 0.0f && hop_ == 0.0f) {
        return;
    }
    hopTime_ = std::max(hopTime_ - scene().time().deltaTime(), 0.0f);
    const float t = hopTime_ / LAND_SECONDS;
    // Falls under a constant pull: the height goes with the square of the time left.
    hop_ = LAND_HEIGHT * t * t;
    resetPos();
}

}  // namespace game
