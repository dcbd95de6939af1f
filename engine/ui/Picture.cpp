/*
 * Turns the held pointer's last canvas position into a fraction of the picture's rect, and such a
 * fraction into the colour of one cell. Presses and drags only record the position; heldUv reads
 * the rect anew on each call.
 */
#include "engine/ui/Picture.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<Vec2> Picture::heldUv() const {
    const auto* layout = gameObject().getComponent<RectTransform>();
    if (!isPressed() || layout == nullptr) {
        return std::nullopt;
    }
    const Rect rect = layout->canvasRect();
    if (rect.width <= 0.0f || rect.height <= 0.0f) {
        return std::nullopt;
    }
    return Vec2{std::clamp((last_.x - rect.x) / rect.width, 0.0f, 1.0f),
                std::clamp((last_.y - rect.y) / rect.height, 0.0f, 1.0f)};
}

Color Picture::pixelAt(Vec2 uv) const {
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return colors::kBlack;
    }
    // With a width of 4, u = 0.6 floors to column 2, while u = 1 gives 4, which the clamp brings
    // back to column 3.
    const int x =
        std::clamp(static_cast<int>(std::floor(uv.x * static_cast<float>(width))), 0, width - 1);
    const int y =
        std::clamp(static_cast<int>(std::floor(uv.y * static_cast<float>(height))), 0, height - 1);
    return pixels[static_cast<std::size_t>(y * width + x)];
}

}  // namespace engine
