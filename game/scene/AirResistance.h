#pragma once

#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "game/core/ExecutionOrder.h"

namespace game {

/// The air's drag on a running body: every fixed step a horizontal force against the
/// horizontal velocity, growing with the square of the speed. Ground friction grows only
/// with the speed, so this is what holds a strong racer's top speed back more than a weak
/// one's, and it acts in the air over a hurdle too.
class AirResistance : public engine::Component {
  public:
    engine::RigidBody* rb = nullptr;
    /// Force per (world unit per second)², a value of the racer template.
    float coefficient = 0.0f;

    int executionOrder() const override { return ExecutionOrder::GRAVITY_MODIFIER; }
    void fixedUpdate() override {
        if (rb == nullptr) {
            return;
        }
        const engine::Vec3 v = rb->velocity();
        const engine::Vec3 horizontal{v.x, 0.0f, v.z};
        rb->addForce(-horizontal * (coefficient * glm::length(horizontal)));
    }
};

}  // namespace game
