#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

void Canvas::fitToScreen(Vec2 screenPixels) {
    if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f || referenceSize.x <= 0.0f ||
        referenceSize.y <= 0.0f) {
        return;
    }
    scale_ = std::min(screenPixels.x / referenceSize.x, screenPixels.y / referenceSize.y);
    size_ = screenPixels / scale_;
    fitted_ = true;
}

}  // namespace engine
