#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/Rect.h"

namespace game {
class PreviewCameraSetup;
}

namespace app {

/// Where the setup screen's preview is seen from (world units).
struct PreviewView {
    glm::vec3 eye{0.0f};
    glm::vec3 target{0.0f};
};

/// The view of the setup screen's preview: the preview camera's figure, seen from its side,
/// fills most of the height of `frame` (window pixels) and stands in its middle, for a
/// window of `pixels` and a vertical field of view of `fieldOfView` degrees.
PreviewView framePreview(const game::PreviewCameraSetup& preview, const engine::Rect& frame,
                         glm::ivec2 pixels, float fieldOfView);

}  // namespace app
