#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace app {

/// Where a picture is taken from, as the renderer uses it. The world is left-handed as the
/// game's transforms are (x right, y up, z forward): a camera's forward goes into the
/// picture and its right to the picture's right, so the picture is the world, not its mirror.
struct View {
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    /// The picture's right in the world.
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;

    /// A camera at `eye` turned by `rotation`, with a vertical field of view in degrees, the
    /// projection's horizontal scale multiplied by `scaleX`, for a picture `aspect` wide per
    /// unit of height.
    static View fromCamera(const glm::vec3& eye, const glm::quat& rotation, float fieldOfView,
                           float scaleX, float nearPlane, float farPlane, float aspect);
    /// A camera at `eye` looking at `target`, upright.
    static View lookingAt(const glm::vec3& eye, const glm::vec3& target, float fieldOfView,
                          float nearPlane, float farPlane, float aspect);
};

}  // namespace app
