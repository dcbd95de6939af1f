#pragma once

#include <glm/vec3.hpp>

namespace app {

/// The frame's light and sky, as the environment's theme sets them.
struct Lighting {
    /// Toward the sun (unit), and its light (colour times intensity).
    glm::vec3 toSun{0.0f, 1.0f, 0.0f};
    glm::vec3 sunLight{1.0f};
    /// The sky's gradient and the ground colour below the horizon; they also light the scene
    /// from above and below.
    glm::vec3 zenith{0.3f, 0.5f, 0.85f};
    glm::vec3 horizon{0.7f, 0.8f, 0.95f};
    glm::vec3 ground{0.35f, 0.4f, 0.3f};
    /// The sun's disc (0 radius: none), clouds, stars and the lamps' glow.
    glm::vec3 sunDisc{1.0f};
    float sunSize = 1.0f;
    float cloudCover = 0.0f;
    glm::vec3 cloudColor{1.0f};
    float stars = 0.0f;
    float lampGlow = 0.0f;
    /// The sky's tint, 1 leaving it as it is.
    glm::vec3 skyTint{1.0f};
    glm::vec3 trackColor{0.7f, 0.27f, 0.19f};
    /// Rain falls around the eye.
    bool rain = false;
    /// Seconds, for the clouds' drift, the rain and the crowd.
    float time = 0.0f;
};

/// What a slow machine may leave out.
struct RenderQuality {
    bool shadows = true;
    bool antiAliasing = true;
};

}  // namespace app
