/*
 * Tracks one gesture per pointer in a shared list and turns raw pointer calls into the press,
 * drag, release and click hooks that subclasses override. pointerDown adds an entry, pointerMove
 * updates it, and pointerUp and pointerCancel both finish in end, which removes it. The visible
 * state is derived from that list and the flags on demand, never stored.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace engine {

Selectable::State Selectable::state() const {
    if (!interactable) {
        return State::Disabled;
    }
    if (isPressed()) {
        return State::Pressed;
    }
    return hovered_ || showsFocus() ? State::Highlighted : State::Normal;
}

Color Selectable::currentColor() const {
    switch (state()) {
        case State::Normal:
            return colors.normal;
        case State::Highlighted:
            return colors.highlighted;
        case State::Pressed:
            return colors.pressed;
        case State::Disabled:
            return colors.disabled;
    }
    return colors.normal;
}

bool Selectable::acceptsInput() const {
    return interactable && isActiveAndEnabled();
}

// The result points into gestures_, so it holds only until a gesture is added or removed.
const Selectable::Gesture* Selectable::gesture(int pointerId) const {
    const auto found =
        std::find_if(gestures_.begin(), gestures_.end(),
                     [pointerId](const Gesture& g) { return g.pointerId == pointerId; });
    return found == gestures_.end() ? nullptr : &*found;
}

bool Selectable::isDragging(int pointerId) const {
    const Gesture* g = gesture(pointerId);
    return g != nullptr && g->dragging;
}

std::optional<Vec2> Selectable::gesturePosition(int pointerId) const {
    const Gesture* g = gesture(pointerId);
    return g != nullptr ? std::optional<Vec2>(g->lastPosition) : std::nullopt;
}

bool Selectable::pointerDown(int pointerId, Vec2 position) {
    // Runs before the acceptsInput test, so a stale gesture is ended even when the new press is
    // then refused.
    if (holds(pointerId)) {
        pointerCancel(pointerId);  // its up was lost; the new press starts afresh
    }
    if (!acceptsInput()) {
        return false;
    }
    // Stored before the hook runs, so onPressed already sees the widget as pressed.
    gestures_.push_back({pointerId, position, position, false});
    onPressed({pointerId, position, position, Vec2(0.0f)});
    return true;
}

void Selectable::pointerMove(int pointerId, Vec2 position) {
    const auto found =
        std::find_if(gestures_.begin(), gestures_.end(),
                     [pointerId](const Gesture& g) { return g.pointerId == pointerId; });
    if (found == gestures_.end()) {
        return;
    }
    const Vec2 delta = position - found->lastPosition;
    found->lastPosition = position;
    // With a threshold of 10, a press at (100, 100) moved to (106, 108) has gone exactly 10 and
    // becomes a drag. The second test matters for a threshold of 0, where a move report without
    // movement would otherwise start a drag and cost the click. Once set, the flag stays, even if
    // the pointer returns.
    if (!found->dragging && glm::length(position - found->pressPosition) >= dragThreshold() &&
        position != found->pressPosition) {
        found->dragging = true;
    }
    if (found->dragging && acceptsInput()) {
        // Copied: a listener may start or end gestures and move the vector.
        const PointerEvent event{pointerId, position, found->pressPosition, delta};
        onDragged(event);
    }
}

void Selectable::pointerUp(int pointerId, Vec2 position, bool inside) {
    end(pointerId, position, inside);
}

void Selectable::pointerCancel(int pointerId) {
    const Gesture* g = gesture(pointerId);
    if (g != nullptr) {
        end(pointerId, g->lastPosition, false);
    }
}

void Selectable::end(int pointerId, Vec2 position, bool click) {
    const Gesture* g = gesture(pointerId);
    if (g == nullptr) {
        return;
    }
    // Copied and erased before any hook runs: the hooks then find this pointer no longer holding
    // the widget, and a nested cancel of it does nothing.
    const Gesture ended = *g;
    std::erase_if(gestures_, [pointerId](const Gesture& x) { return x.pointerId == pointerId; });
    if (!isActiveAndEnabled()) {
        return;
    }
    const PointerEvent event{pointerId, position, ended.pressPosition,
                             position - ended.lastPosition};
    onReleased(event);
    // Input is checked again here because onReleased may have just disabled the widget.
    if (click && !ended.dragging && acceptsInput()) {
        onClicked(event);
    }
    if (ended.dragging) {
        onDragEnded(event);
    }
}

}  // namespace engine
