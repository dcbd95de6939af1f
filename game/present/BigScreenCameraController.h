#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace game {

class RaceManager;

/// The camera of the stadium's big screen: from where it stands it turns toward the player
/// while the race has one and has not finished (status at most STATUS_GO), and otherwise
/// holds still. It also narrows its view with the player's distance, as a broadcast camera
/// zooms, so the player keeps about one size on the screen.
class BigScreenCameraController : public engine::Component {
  public:
    /// How fast the camera turns toward the player: the share of the way it closes per
    /// second.
    static constexpr float tightness = 16.0f;
    /// The height of the scene (world units) that the picture spans at the player.
    static constexpr float FRAMED_HEIGHT = 9.0f;
    static constexpr float MIN_FIELD_OF_VIEW = 3.0f;
    static constexpr float MAX_FIELD_OF_VIEW = 40.0f;

    const RaceManager* raceManager = nullptr;
    /// The camera whose field of view follows the player's distance; may be null.
    engine::Camera* camera = nullptr;

    void lateUpdate() override;
    /// One frame of following, `deltaTime` seconds long.
    void follow(float deltaTime);
};

}  // namespace game
