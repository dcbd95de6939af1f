/*
 * Builds a camera's matrices and axes for a left-handed world; lookingAt turns its target into a
 * rotation and leaves the rest to fromCamera.
 */
#include "app/View.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Math.h"

namespace app {

View View::fromCamera(const glm::vec3& eye, const glm::quat& rotation, float fieldOfView,
                      float scaleX, float nearPlane, float farPlane, float aspect) {
    View v;
    v.eye = eye;
    v.forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    v.right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    v.nearPlane = nearPlane;
    v.farPlane = farPlane;
    const glm::mat4 placed = glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(rotation);
    // Inverting the camera's placement takes world points into its own space.
    v.view = glm::inverse(placed);
    // An aspect of zero or less, as from a window without height, falls back to 1.
    v.projection = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f,
                                         nearPlane, farPlane);
    // Stretches the picture sideways only; the vertical field of view stays.
    v.projection[0][0] *= scaleX;
    v.viewProjection = v.projection * v.view;
    return v;
}

View View::lookingAt(const glm::vec3& eye, const glm::vec3& target, float fieldOfView,
                     float nearPlane, float farPlane, float aspect) {
    return fromCamera(eye, engine::lookRotation(target - eye, engine::kUp), fieldOfView, 1.0f,
                      nearPlane, farPlane, aspect);
}

}  // namespace app
