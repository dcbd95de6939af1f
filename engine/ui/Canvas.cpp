/*
 * Works out a canvas's scale and size from the window's pixels.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

void Canvas::fitToScreen(Vec2 screenPixels) {
    if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f || referenceShortSide <= 0.0f ||
        minimumLongSide <= 0.0f) {
        return;
    }
    const float shorter = std::min(screenPixels.x, screenPixels.y);
    const float longer = std::max(screenPixels.x, screenPixels.y);
    // The smaller ratio keeps both minimum sides: 1000 × 1000 pixels give scale 0.625 and a canvas
    // of 1600 × 1600.
    scale_ = std::min(shorter / referenceShortSide, longer / minimumLongSide);
    size_ = screenPixels / scale_;
    fitted_ = true;
}

}  // namespace engine
