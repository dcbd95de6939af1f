#pragma once

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace game {

/// The creator's preview racer's small animation: a landing hop onto its platform, and its
/// place on or off the stage.
class PreviewRacerAnimation : public engine::Component {
  public:
    /// How long the landing hop takes, in seconds, and how high it starts, in world units.
    static constexpr float LAND_SECONDS = 0.35f;
    static constexpr float LAND_HEIGHT = 0.6f;

    engine::Animator* animator = nullptr;
    /// The body root (the racer object), its foot bone and the platform it stands on.
    engine::GameObject* bodyT = nullptr;
    engine::GameObject* footT = nullptr;
    engine::GameObject* platformT = nullptr;
    engine::Vec3 visibleLoc{0.0f};
    engine::Vec3 invisibleLoc{0.0f};

    /// Sets the animator trigger "Land" and starts the hop down onto the platform.
    void land();
    /// Stands the feet on the platform's top (the scene has no ray to cast at a racer that
    /// floats, so the platform's height is the surface below).
    void resetPos();
    void setVisibility(bool visible);
    /// The hop's height above the platform now, 0 once landed.
    float hop() const { return hop_; }

    void update() override;

  private:
    float hop_ = 0.0f;
    float hopTime_ = 0.0f;
};

}  // namespace game
