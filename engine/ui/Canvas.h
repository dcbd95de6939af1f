#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

/// The root of an interface: the objects below it (with RectTransforms) are laid out on it
/// and drawn in hierarchy order, parents before children and earlier siblings first (later
/// ones on top). The app draws canvases by ascending `sortOrder`, equal orders in creation
/// order (see collectUi), and scales each to the window.
///
/// The canvas is laid out for a reference size (1920 × 1080 by default). Fitted to a window,
/// it scales uniformly by the smaller of the two window-to-reference ratios and grows in the
/// other axis, so nothing is cut off and anchors decide where the spare room goes. Until
/// fitted (headless), the canvas is exactly its reference size at scale 1.
class Canvas : public Component {
  public:
    static constexpr Vec2 kDefaultReferenceSize{1920.0f, 1080.0f};

    Vec2 referenceSize = kDefaultReferenceSize;
    int sortOrder = 0;

    /// Fits the canvas to a window of `screenPixels`; sizes of 0 or less are ignored.
    void fitToScreen(Vec2 screenPixels);
    /// Window pixels per canvas pixel.
    float scale() const { return fitted_ ? scale_ : 1.0f; }
    /// The canvas size in canvas pixels.
    Vec2 size() const { return fitted_ ? size_ : referenceSize; }
    Rect rect() const { return {0.0f, 0.0f, size().x, size().y}; }
    /// A window position in canvas pixels (what UiInput is fed).
    Vec2 screenToCanvas(Vec2 screen) const { return screen / scale(); }

  private:
    Vec2 size_{0.0f};
    float scale_ = 1.0f;
    bool fitted_ = false;
};

}  // namespace engine
