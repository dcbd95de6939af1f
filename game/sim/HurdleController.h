#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

namespace game {

class PlayerAnimationV2;

/// On each of the racer's hurdle-contact trigger volumes: tells a clean clearance (the
/// hurdle's "ClearCollider") from a touched hurdle, which topples and slows the racer.
class HurdleController : public engine::Component {
  public:
    /// Tag of a hurdle's body colliders and of its clearance zone.
    static constexpr const char* HURDLE_TAG = "Hurdle";
    static constexpr const char* CLEAR_COLLIDER_NAME = "ClearCollider";
    /// Torque along the racer's right direction that tips a touched hurdle forward.
    static constexpr float HURDLE_TOPPLE_TORQUE = 30000.0f;

    /// The racer's running model; a value of the racer template.
    PlayerAnimationV2* anim = nullptr;
    /// Scales the slowdown of a touched hurdle; a value of the racer template.
    float slowdownMagnitude = 0.0f;

    void onTriggerEnter(engine::Collider& other) override;

  private:
    void clearHurdle(engine::GameObject& clearCollider);
    void touchHurdle(engine::Collider& touched);
};

}  // namespace game
