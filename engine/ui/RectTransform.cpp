#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect RectTransform::rectIn(const Rect& parent) const {
    const Vec2 lowAnchor = parent.min() + anchorMin * Vec2(parent.width, parent.height);
    const Vec2 highAnchor = parent.min() + anchorMax * Vec2(parent.width, parent.height);
    const Vec2 span = highAnchor - lowAnchor;
    const Vec2 extent = span + size;
    const Vec2 pivotAt = lowAnchor + pivot * span + position;
    const Vec2 origin = pivotAt - pivot * extent;
    return {origin.x, origin.y, extent.x, extent.y};
}

Rect RectTransform::canvasRect() const {
    const GameObject* parent = gameObject().parent();
    const Rect outer = parent != nullptr ? layoutRect(*parent)
                                         : Rect{0.0f, 0.0f, Canvas::kDefaultReferenceSize.x,
                                                Canvas::kDefaultReferenceSize.y};
    return rectIn(outer);
}

Rect layoutRect(const GameObject& object) {
    if (const Canvas* canvas = object.getComponent<Canvas>()) {
        return canvas->rect();
    }
    if (const RectTransform* own = object.getComponent<RectTransform>()) {
        return own->canvasRect();
    }
    if (const GameObject* parent = object.parent()) {
        return layoutRect(*parent);
    }
    return {0.0f, 0.0f, Canvas::kDefaultReferenceSize.x, Canvas::kDefaultReferenceSize.y};
}

}  // namespace engine
