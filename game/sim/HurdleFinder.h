#pragma once

#include <limits>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Color.h"
#include "game/sim/LaneProbe.h"

namespace engine {
class Text;
}

namespace game {

class PlayerAnimationV2;

/// The indicator over the player's racer in the 400 m hurdles: how far the next hurdle of
/// its lane is, in metres, red when close.
class HurdleFinder : public engine::Component {
  public:
    /// Beyond this many world units the indicator hides.
    static constexpr float DISTANCE_MAX_NOTIFY = 30.0f;
    /// Reach of the probe, in world units.
    static constexpr float PROBE_LENGTH = 100.0f;
    /// The indicator shows once the racer runs faster than this (world units per second).
    static constexpr float SHOW_ABOVE_SPEED = 3.0f;
    static constexpr const char* PROBE_LAYER_NAME = "PlayerHurdleObject";

    /// The probe's origin and the object whose forward direction it follows.
    engine::GameObject* lookOrigin = nullptr;
    engine::GameObject* gyro = nullptr;
    /// Shown with the racer; the text on it.
    engine::GameObject* indicator = nullptr;
    engine::Text* proximityText = nullptr;
    /// The race camera, whose rotation the indicator takes; may be null headless.
    const engine::GameObject* mainCamera = nullptr;
    PlayerAnimationV2* anim = nullptr;
    bool isActive = false;
    /// World units from the finder to the probe's hit, or the largest float when none.
    float closestHurdleProximity = std::numeric_limits<float>::max();

    /// Takes the racer's running model from its own object.
    void awake() override;
    /// Shows the indicator and starts the per-frame probe.
    void Activate(const engine::GameObject* camera);
    void update() override;

    /// The text for a reading in world units: whole metres and " m".
    static std::string ProximityText(float proximity);
    /// Red close by, black at DISTANCE_MAX_NOTIFY and beyond.
    static engine::Color ProximityColour(float proximity);

  private:
    void faceCamera();
    void probe();

    /// Sees only the player's own lane's hurdles (the only ones that carry a probe target).
    LaneProbe probe_{PROBE_LAYER_NAME};
};

}  // namespace game
