#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

/// Places an interface object inside its parent's rect, in reference-canvas pixels (the app
/// scales the canvas to the window, see Canvas). Coordinates: origin at the top left, x to
/// the right, y downwards; fractions (anchors, pivot) run from (0, 0) at the top left to
/// (1, 1) at the bottom right.
///
/// The parent rect is that of the nearest ancestor with a RectTransform or a Canvas (objects
/// with neither are skipped); without any, the default reference canvas. The anchors mark a
/// point or an area of the parent rect. In each axis where the two anchors are equal, `size`
/// is the size; where they differ, the size is the anchored span plus `size` (so a negative
/// size insets it). `position` moves the pivot away from its anchored place. The object's
/// transform (localPosition, localScale) plays no part in the layout.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    /// The point of this rect that `position` places, as a fraction of the rect.
    Vec2 pivot{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f};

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

    /// This rect inside `parent`.
    Rect rectIn(const Rect& parent) const;
    /// This rect on its canvas.
    Rect canvasRect() const;
};

/// The rect that `object` lays its children out in: its canvas's rect when it holds a Canvas,
/// its own rect when it holds a RectTransform, else its parent's layout rect (the default
/// reference canvas at the root).
Rect layoutRect(const GameObject& object);

}  // namespace engine
