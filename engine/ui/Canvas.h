#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

/// Which way a fitted canvas is turned: wider than tall, or taller than wide (a phone held
/// upright). Layouts may place a rect differently for each (RectTransform::portrait).
enum class CanvasOrientation { Landscape, Portrait };

/// The root of an interface: the objects below it (with RectTransforms) are laid out on it
/// and drawn in hierarchy order, parents before children and earlier siblings first (later
/// ones on top). The app draws canvases by ascending `sortOrder`, equal orders in creation
/// order (see collectUi), and scales each to the window.
///
/// The canvas measures its shorter side in `referenceShortSide` canvas pixels (1080), so a
/// text of a given size takes the same share of the window's shorter side whichever way the
/// window is turned. Its longer side is whatever the window's shape gives, but never less than
/// `minimumLongSide` (1600, about 3:2): windows nearer to square are scaled down until the
/// layouts' minimum room fits. Anchors decide where the spare room goes. Until fitted
/// (headless), the canvas is 1920 × 1080, landscape, at scale 1.
class Canvas : public Component {
  public:
    static constexpr Vec2 kDefaultReferenceSize{1920.0f, 1080.0f};
    static constexpr float kReferenceShortSide = 1080.0f;
    static constexpr float kMinimumLongSide = 1600.0f;

    float referenceShortSide = kReferenceShortSide;
    float minimumLongSide = kMinimumLongSide;
    int sortOrder = 0;

    /// Fits the canvas to a window of `screenPixels`; sizes of 0 or less are ignored.
    void fitToScreen(Vec2 screenPixels);
    /// Window pixels per canvas pixel.
    float scale() const { return fitted_ ? scale_ : 1.0f; }
    /// The canvas size in canvas pixels.
    Vec2 size() const { return fitted_ ? size_ : kDefaultReferenceSize; }
    Rect rect() const { return {0.0f, 0.0f, size().x, size().y}; }
    CanvasOrientation orientation() const {
        return size().y > size().x ? CanvasOrientation::Portrait : CanvasOrientation::Landscape;
    }
    /// A window position in canvas pixels (what UiInput is fed).
    Vec2 screenToCanvas(Vec2 screen) const { return screen / scale(); }

  private:
    Vec2 size_{0.0f};
    float scale_ = 1.0f;
    bool fitted_ = false;
};

}  // namespace engine
