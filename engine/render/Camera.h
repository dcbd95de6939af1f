#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {

/// A view of the scene from the object's position and rotation, looking along its forward
/// direction (+z) with its up (+y) up. Plain state: the game sets it, the app renders every
/// enabled camera on an active object, those with a target texture first.
class Camera : public Component {
  public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    /// Near and far clip distances, world units.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Multiplies the projection's horizontal scale (its first row, first column): above 1
    /// the picture is stretched sideways. 1 is the default projection.
    float projectionScaleX = 1.0f;
    /// Name of the render texture this camera draws into; empty draws onto the screen.
    std::string targetTexture;
    /// Size of the target texture as a share of the screen's (both sides), 0 to 1.
    float targetScale = 1.0f;
};

}  // namespace engine
