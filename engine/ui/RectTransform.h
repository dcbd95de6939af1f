#pragma once

#include <optional>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"

namespace engine {

/// Where a rect sits in its parent rect: the anchors mark a point or an area of the parent
/// rect. In each axis where the two anchors are equal, `size` is the size; where they differ,
/// the size is the anchored span plus `size` (so a negative size insets it). `position` moves
/// the pivot (the point of this rect that is placed) away from its anchored place.
struct RectLayout {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f};

    /// This layout's rect inside `parent`.
    Rect rectIn(const Rect& parent) const;
};

/// Places an interface object inside its parent's rect, in canvas pixels (the app scales the
/// canvas to the window, see Canvas). Coordinates: origin at the top left, x to the right, y
/// downwards; fractions (anchors, pivot) run from (0, 0) at the top left to (1, 1) at the
/// bottom right.
///
/// The fields are the layout used on a landscape canvas, and on a portrait one unless
/// `portrait` gives another (a layout per orientation, in one hierarchy). The parent rect is
/// that of the nearest ancestor with a RectTransform or a Canvas (objects with neither are
/// skipped); without any, the default reference canvas. `offset` then moves the laid-out rect
/// (animations). The object's transform (localPosition, localScale) plays no part.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    /// The point of this rect that `position` places, as a fraction of the rect.
    Vec2 pivot{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f};
    /// The layout on a portrait canvas; unset, the fields above serve both.
    std::optional<RectLayout> portrait;
    /// Canvas pixels the laid-out rect is moved by (its children move with it).
    Vec2 offset{0.0f};

    /// Puts both anchors on one point of the parent rect.
    void setAnchor(Vec2 anchor) {
        anchorMin = anchor;
        anchorMax = anchor;
    }
    /// Covers the whole parent rect.
    void stretchToParent() {
        anchorMin = Vec2(0.0f);
        anchorMax = Vec2(1.0f);
        position = Vec2(0.0f);
        size = Vec2(0.0f);
    }
    /// The landscape layout (the fields above).
    RectLayout landscape() const { return {anchorMin, anchorMax, pivot, position, size}; }
    /// The layout in force on a canvas of `orientation`.
    RectLayout layoutFor(CanvasOrientation orientation) const {
        return orientation == CanvasOrientation::Portrait && portrait ? *portrait : landscape();
    }

    /// This rect inside `parent` on a canvas of `orientation`.
    Rect rectIn(const Rect& parent,
                CanvasOrientation orientation = CanvasOrientation::Landscape) const;
    /// This rect on its canvas.
    Rect canvasRect() const;
};

/// The rect that `object` lays its children out in: its canvas's rect when it holds a Canvas,
/// its own rect when it holds a RectTransform, else its parent's layout rect (the default
/// reference canvas at the root).
Rect layoutRect(const GameObject& object);

/// The orientation of the nearest canvas at or above `object` (landscape without one).
CanvasOrientation orientationOf(const GameObject& object);

}  // namespace engine
