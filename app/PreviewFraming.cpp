#include "app/PreviewFraming.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/flow/SetupPreview.h"

namespace app {
namespace {

/// The share of the frame's height the figure fills.
constexpr float kFill = 0.9f;
/// The view looks a little down on the figure.
constexpr float kLookDown = 0.12f;

}  // namespace

PreviewView framePreview(const game::PreviewCameraSetup& preview, const engine::Rect& frame,
                         glm::ivec2 pixels, float fieldOfView) {
    PreviewView camera;
    const float width = static_cast<float>(std::max(pixels.x, 1));
    const float height = static_cast<float>(std::max(pixels.y, 1));
    const float frameHeight = std::max(frame.height, 1.0f);
    const float halfTan = std::tan(glm::radians(fieldOfView) / 2.0f);
    // The distance at which the figure spans kFill of the frame.
    const float distance = preview.subjectHeight * height / (kFill * frameHeight * 2.0f * halfTan);
    const glm::vec3 facing = glm::normalize(glm::vec3(preview.facing.x, 0.0f, preview.facing.z));
    const glm::vec3 forward = glm::normalize(-facing - glm::vec3(0.0f, kLookDown, 0.0f));
    // The picture's right and up in the world's left-handed axes (right = up × forward).
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
    const glm::vec3 up = glm::cross(forward, right);
    // Where the frame's centre is in the view, from −1 to 1 each way (up positive).
    const float cx = (frame.x + frame.width / 2.0f) / width * 2.0f - 1.0f;
    const float cy = 1.0f - (frame.y + frame.height / 2.0f) / height * 2.0f;
    const glm::vec3 shift =
        right * (cx * distance * halfTan * width / height) + up * (cy * distance * halfTan);
    // Moving the view away from the frame's side brings the figure onto it.
    camera.target = preview.focus - shift;
    camera.eye = preview.focus - forward * distance - shift;
    return camera;
}

}  // namespace app
