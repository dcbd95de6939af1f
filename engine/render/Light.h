#pragma once

#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace engine {

/// A directional light (the sun): it shines from its object's position toward the world's
/// origin, so moving the object moves the sun across the sky. Plain state the app lights by.
class Light : public Component {
  public:
    /// Red, green, blue (alpha unused); multiplied by the intensity.
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    /// It casts shadows (the app may still leave them out at a low quality).
    bool shadows = true;
};

}  // namespace engine
