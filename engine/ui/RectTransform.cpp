/*
 * Computes canvas rects from anchored layouts by walking up the object tree. canvasRect asks
 * layoutRect for the parent's rect, which may call canvasRect on an ancestor, until a Canvas or
 * the root ends the recursion. Nothing is cached, so each call sees the current fields.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace engine {
namespace {

constexpr Rect kDefaultCanvas{0.0f, 0.0f, Canvas::kDefaultReferenceSize.x,
                              Canvas::kDefaultReferenceSize.y};

}  // namespace

// For one axis: in a parent from 0 to 200, anchors 0 and 1, size -20, pivot 0.5 and position 0
// give a span of 200, an extent of 180, a pivot at 100 and so an origin of 10.
Rect RectLayout::rectIn(const Rect& parent) const {
    const Vec2 lowAnchor = parent.min() + anchorMin * Vec2(parent.width, parent.height);
    const Vec2 highAnchor = parent.min() + anchorMax * Vec2(parent.width, parent.height);
    const Vec2 span = highAnchor - lowAnchor;
    const Vec2 extent = span + size;
    const Vec2 pivotAt = lowAnchor + pivot * span + position;
    const Vec2 origin = pivotAt - pivot * extent;
    return {origin.x, origin.y, extent.x, extent.y};
}

Rect RectTransform::rectIn(const Rect& parent, CanvasOrientation orientation) const {
    Rect rect = layoutFor(orientation).rectIn(parent);
    rect.x += offset.x;
    rect.y += offset.y;
    return rect;
}

Rect RectTransform::canvasRect() const {
    const GameObject* parent = gameObject().parent();
    const Rect outer = parent != nullptr ? layoutRect(*parent) : kDefaultCanvas;
    return rectIn(outer, orientationOf(gameObject()));
}

Rect layoutRect(const GameObject& object) {
    // Tested before RectTransform, so an object holding both gives its children the canvas's rect.
    if (const Canvas* canvas = object.getComponent<Canvas>()) {
        return canvas->rect();
    }
    if (const RectTransform* own = object.getComponent<RectTransform>()) {
        return own->canvasRect();
    }
    if (const GameObject* parent = object.parent()) {
        return layoutRect(*parent);
    }
    return kDefaultCanvas;
}

CanvasOrientation orientationOf(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (const Canvas* canvas = o->getComponent<Canvas>()) {
            return canvas->orientation();
        }
    }
    return CanvasOrientation::Landscape;
}

}  // namespace engine
