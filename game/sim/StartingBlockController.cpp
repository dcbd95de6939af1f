/*
 * Keeps a starting block's pedals under the racer's feet, then throws the block away with a
 * repeatable spin.
 */
#include "game/sim/StartingBlockController.h"

#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "game/sim/PlayerAnimationV2.h"

namespace game {
namespace {

void follow(engine::GameObject* pedal, const engine::GameObject* foot) {
    if (pedal == nullptr || foot == nullptr) {
        return;
    }
    const engine::Vec3 f = foot->position();
    const engine::Vec3 p = pedal->position();
    pedal->setPosition({f.x, p.y, f.z});
}

}  // namespace

void StartingBlockController::adjustPedals(const PlayerAnimationV2& anim) {
    follow(leftPedal, anim.leftFootBone);
    follow(rightPedal, anim.rightFootBone);
}

void StartingBlockController::addLaunchForce() {
    constexpr int kKickSeedsPerLane = 1000;
    // Lane 3's second kick uses seed 3001; lanes keep separate seeds while a block has fewer than
    // 1000 kicks.
    engine::Random random(lane * kKickSeedsPerLane + kicks);
    engine::Vec2 d = random.insideUnitCircle();
    const float length = glm::length(d);
    // Only the direction is random, so the torque keeps its strength; a draw too near zero gives
    // no spin.
    d = length > 1e-5f ? d / length : engine::Vec2{0.0f};
    if (rb != nullptr) {
        rb->addForce(engine::kUp * 250.0f - gameObject().forward() * 120.0f);
        rb->addTorque(gameObject().rotation() * engine::Vec3{d.x * 1000.0f, d.y * 1000.0f, 0.0f});
    }
    // Counted even without a body, and after the draw, so the next kick gets a new seed.
    ++kicks;
}

}  // namespace game
