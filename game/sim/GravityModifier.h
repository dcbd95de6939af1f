#pragma once

#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "game/core/ExecutionOrder.h"

namespace game {

/// Extra gravity on a rigid body: every fixed step a downward force of 10 × magnitude.
class GravityModifier : public engine::Component {
  public:
    engine::RigidBody* rb = nullptr;
    /// A value of the racer template.
    float magnitude = 0.0f;

    int executionOrder() const override { return ExecutionOrder::GRAVITY_MODIFIER; }
    void fixedUpdate() override {
        if (rb != nullptr) {
            rb->addForce(-engine::kUp * (10.0f * magnitude));
        }
    }
};

}  // namespace game
