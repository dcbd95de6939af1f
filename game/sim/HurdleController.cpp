#include "game/sim/HurdleController.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/sim/HurdleFeedback.h"
#include "game/sim/HurdleManager.h"
#include "game/sim/HurdleParticles.h"
#include "game/sim/PlayerAnimationV2.h"

namespace game {
namespace {

constexpr float kClearFlashStrength = 0.3f;
constexpr engine::Color kClearFlashColour{0.0f, 1.0f, 0.0f, 1.0f};

}  // namespace

void HurdleController::onTriggerEnter(engine::Collider& other) {
    if (anim == nullptr || !other.gameObject().compareTag(HURDLE_TAG)) {
        return;
    }
    // A racer meets only its own lane's hurdles: another lane's, knocked over into this one,
    // must not change the run, which depends on the racer's own inputs whatever the field.
    const engine::GameObject* hurdle = other.gameObject().parent();
    if (anim->attributes != nullptr &&
        (hurdle == nullptr || !HurdleManager::IsInLane(*hurdle, anim->attributes->lane))) {
        return;
    }
    if (other.gameObject().name == CLEAR_COLLIDER_NAME) {
        if (anim->isPlayer) {
            clearHurdle(other.gameObject());
        }
        return;
    }
    // Two volumes (or two colliders of one hurdle) may report the same hurdle in one step;
    // the first report already made the hurdle pass through this racer.
    auto* own = gameObject().getComponent<engine::Collider>();
    if (own != nullptr && scene().physics().isIgnoringCollision(other, *own)) {
        return;
    }
    touchHurdle(other);
}

void HurdleController::clearHurdle(engine::GameObject& clearCollider) {
    clearCollider.setActive(false);
    if (HurdleFeedback* feedback = anim->hurdleFeedback) {
        feedback->ScreenFlashHurdle(kClearFlashColour, kClearFlashStrength);
        feedback->PlaySound(HurdleFeedback::QUICK_CHEER);
    }
}

void HurdleController::touchHurdle(engine::Collider& touched) {
    engine::GameObject& hurdle = touched.gameObject();
    const std::vector<engine::Collider*> racerColliders =
        anim->gameObject().getComponentsInChildren<engine::Collider>();
    for (engine::BoxCollider* box : hurdle.getComponentsInChildren<engine::BoxCollider>()) {
        for (engine::Collider* racerCollider : racerColliders) {
            scene().physics().ignoreCollision(*box, *racerCollider);
        }
        anim->OnHurdleHit(slowdownMagnitude);
        if (auto* particles = hurdle.getComponentInChildren<HurdleParticles>()) {
            particles->gameObject().setParent(nullptr);
            particles->Play();
        }
    }
    if (auto* body = hurdle.getComponentInParent<engine::RigidBody>()) {
        const engine::Vec3 right =
            anim->gyro != nullptr ? anim->gyro->right() : anim->gameObject().right();
        body->addTorque(right * HURDLE_TOPPLE_TORQUE);
    }
}

}  // namespace game
