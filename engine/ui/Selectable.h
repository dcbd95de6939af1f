#pragma once

#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Color.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Widget.h"

namespace engine {

/// The tints of a selectable in each of its states; the app multiplies the current one into
/// the object's Image (or draws a plain rectangle of it when there is none).
struct ColorBlock {
    Color normal = colors::kWhite;
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

/// Base of the widgets that take pointer gestures (Button, Toggle, Slider, InputField).
///
/// A gesture belongs to the selectable it went down on until it ends, wherever the pointer
/// goes; several pointers may hold one selectable, and each pointer's gesture is separate,
/// so two fingers on two buttons are independent. A gesture is: down; moves; once it has
/// moved `dragThreshold` pixels from where it went down it is a drag, and each move after
/// is a drag event; up (released inside the selectable and not dragged: also a click; if
/// dragged: also a drag end). Only a selectable that accepts input (active, enabled,
/// interactable) starts a gesture or gets down, drag and click events. Up and drag end still
/// reach one that is active but no longer interactable, so a gesture that began always ends
/// (a held leg never sticks); an inactive one gets nothing.
///
/// The gesture calls are driven by UiInput (hit-testing pointer events) and by the press
/// helpers of UiDriver; game code uses the events of the subclasses.
class Selectable : public Widget {
  public:
    /// How far, in canvas pixels, a gesture moves before it is a drag.
    static constexpr float kDragThreshold = 10.0f;

    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    /// Reachable by moving the focus (keys, gamepad); off for widgets that only pointers
    /// use, such as the race's leg buttons.
    bool navigable = true;
    ColorBlock colors;

    /// Sets only the alpha of the normal colour (press feedback, flashing hints).
    void setNormalAlpha(float alpha) { colors.normal.a = alpha; }

    /// Disabled when not interactable, else pressed while any gesture holds it, else
    /// highlighted while the mouse is over it or the focus shows on it.
    State state() const;
    /// The tint of the current state.
    Color currentColor() const;
    bool isPressed() const { return !gestures_.empty(); }
    bool isHighlighted() const { return hovered_; }
    /// Active in the hierarchy, enabled and interactable.
    bool acceptsInput() const;

    /// Starts a gesture of `pointerId` at `position` (canvas pixels); false when this does not
    /// accept input. A gesture of the same pointer still held is cancelled first.
    bool pointerDown(int pointerId, Vec2 position);
    void pointerMove(int pointerId, Vec2 position);
    /// Ends the pointer's gesture; `inside` says whether it was released over this widget.
    void pointerUp(int pointerId, Vec2 position, bool inside);
    /// Ends the pointer's gesture without a click (the platform took the pointer away).
    void pointerCancel(int pointerId);
    bool holds(int pointerId) const { return gesture(pointerId) != nullptr; }
    /// Whether the pointer's gesture has become a drag.
    bool isDragging(int pointerId) const;
    /// Where the pointer's gesture last was, if it holds this.
    std::optional<Vec2> gesturePosition(int pointerId) const;
    /// The mouse is over this widget (or no longer).
    void setHovered(bool hovered) { hovered_ = hovered; }

    /// Holds the interface focus (see UiFocus): moves of the focus start from it and an
    /// activation acts on it. At most one selectable of a scene holds it.
    bool hasFocus() const { return focused_; }
    /// The focus is shown on it (the player is moving the focus with keys or a gamepad).
    bool showsFocus() const { return focused_ && focusShown_; }
    /// Called by UiFocus.
    void setFocus(bool focused, bool shown) {
        focused_ = focused;
        focusShown_ = focused && shown;
    }

  protected:
    /// Canvas pixels a gesture moves before it is a drag; a subclass may need no threshold.
    virtual float dragThreshold() const { return kDragThreshold; }
    virtual void onPressed(const PointerEvent&) {}
    virtual void onReleased(const PointerEvent&) {}
    virtual void onClicked(const PointerEvent&) {}
    virtual void onDragged(const PointerEvent&) {}
    virtual void onDragEnded(const PointerEvent&) {}

  private:
    struct Gesture {
        int pointerId = 0;
        Vec2 pressPosition{0.0f};
        Vec2 lastPosition{0.0f};
        bool dragging = false;
    };

    const Gesture* gesture(int pointerId) const;
    // Removes the gesture and raises its ending events.
    void end(int pointerId, Vec2 position, bool click);

    std::vector<Gesture> gestures_;
    bool hovered_ = false;
    bool focused_ = false;
    bool focusShown_ = false;
};

}  // namespace engine
