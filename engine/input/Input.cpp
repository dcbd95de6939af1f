/*
 * Collects input events between frames and turns them into the state one frame sees. The event
 * methods only build an Event and pass it to queue, which rejects unknown keys, buttons and axes
 * and limits the length. update then clears the last frame's edges and replays the queue in order
 * through apply, which hands gamepad events to applyPad. Those two index their arrays without
 * checking, so they rely on the checks in queue. A released pointer stays listed until the next
 * update, so its last frame can still see it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {

void Input::keyDown(Key key) {
    queue({Event::Kind::KeyDown, key, 0, {}});
}

void Input::keyUp(Key key) {
    queue({Event::Kind::KeyUp, key, 0, {}});
}

void Input::pointerDown(int id, Vec2 position) {
    // Key::A only fills the field; the pointer cases in apply do not use the key.
    queue({Event::Kind::PointerDown, Key::A, id, position});
}

void Input::pointerMove(int id, Vec2 position) {
    queue({Event::Kind::PointerMove, Key::A, id, position});
}

void Input::pointerUp(int id, Vec2 position) {
    queue({Event::Kind::PointerUp, Key::A, id, position});
}

void Input::pointerCancel(int id) {
    queue({Event::Kind::PointerCancel, Key::A, id, {}});
}

void Input::gamepadButtonDown(GamepadButton button) {
    Event event{Event::Kind::PadDown};
    event.button = button;
    queue(event);
}

void Input::gamepadButtonUp(GamepadButton button) {
    Event event{Event::Kind::PadUp};
    event.button = button;
    queue(event);
}

void Input::gamepadAxis(GamepadAxis axis, float value) {
    // NaN has to be stopped here, because std::clamp in applyPad would let it through.
    if (std::isnan(value)) {
        return;
    }
    Event event{Event::Kind::PadAxis};
    event.axis = axis;
    // The axis value travels in position.x, where applyPad reads it.
    event.position.x = value;
    queue(event);
}

// Queues 21 events, one for each of 15 buttons and 6 axes, and they count towards the queue limit.
// Buttons that were not held produce no up edge, since applyPad ignores an event that changes
// nothing.
void Input::gamepadReleased() {
    for (std::size_t b = 0; b < kGamepadButtonCount; ++b) {
        gamepadButtonUp(static_cast<GamepadButton>(b));
    }
    for (std::size_t a = 0; a < kGamepadAxisCount; ++a) {
        gamepadAxis(static_cast<GamepadAxis>(a), 0.0f);
    }
}

void Input::queue(const Event& event) {
    if (event.kind == Event::Kind::KeyDown || event.kind == Event::Kind::KeyUp) {
        if (event.key >= Key::Count) {
            log("ERROR: input event for an unknown key ignored");
            return;
        }
    }
    if ((event.kind == Event::Kind::PadDown || event.kind == Event::Kind::PadUp) &&
        event.button >= GamepadButton::Count) {
        log("ERROR: input event for an unknown gamepad button ignored");
        return;
    }
    if (event.kind == Event::Kind::PadAxis && event.axis >= GamepadAxis::Count) {
        log("ERROR: input event for an unknown gamepad axis ignored");
        return;
    }
    if (queue_.size() >= kMaxQueuedEvents) {
        // One message per frame at most; update resets the flag once it has taken the queue.
        if (!overflowLogged_) {
            log("ERROR: input queue full; events are dropped until the next frame");
            overflowLogged_ = true;
        }
        return;
    }
    queue_.push_back(event);
}

void Input::update() {
    down_.fill(false);
    up_.fill(false);
    padDown_.fill(false);
    padUp_.fill(false);
    // Must run before the loop below, which sets every remaining pointer to Stationary: a pointer
    // that had ended would otherwise count as held again.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.isHeld(); });
    for (Pointer& p : pointers_) {
        p.phase = Pointer::Phase::Stationary;
        p.delta = Vec2(0.0f);
        p.pressedThisFrame = false;
    }
    const std::vector<Event> events = std::move(queue_);
    queue_.clear();
    overflowLogged_ = false;
    for (const Event& event : events) {
        apply(event);
    }
}

void Input::applyPad(const Event& event) {
    if (event.kind == Event::Kind::PadAxis) {
        // Triggers have no negative side: -0.2 becomes 0 on a trigger but stays -0.2 on a stick.
        const bool trigger =
            event.axis == GamepadAxis::LeftTrigger || event.axis == GamepadAxis::RightTrigger;
        axes_[static_cast<std::size_t>(event.axis)] =
            std::clamp(event.position.x, trigger ? 0.0f : -1.0f, 1.0f);
        return;
    }
    const std::size_t b = index(event.button);
    const bool down = event.kind == Event::Kind::PadDown;
    // Only a change sets an edge, so a repeated down is ignored. Down and up within one frame set
    // both edges and leave the button not held.
    if (padHeld_[b] != down) {
        padHeld_[b] = down;
        (down ? padDown_ : padUp_)[b] = true;
    }
}

void Input::apply(const Event& event) {
    if (event.kind == Event::Kind::PadDown || event.kind == Event::Kind::PadUp ||
        event.kind == Event::Kind::PadAxis) {
        applyPad(event);
        return;
    }
    const std::size_t k = index(event.key);
    // Points into pointers_, so the erase and push_back under PointerDown invalidate it; that case
    // returns without using it again.
    Pointer* p = findPointer(event.pointerId);
    switch (event.kind) {
        case Event::Kind::KeyDown:
            // Key repeats while held stop here, so getKeyDown is true only in the frame of the
            // first press.
            if (!held_[k]) {
                held_[k] = true;
                down_[k] = true;
            }
            return;
        case Event::Kind::KeyUp:
            if (held_[k]) {
                held_[k] = false;
                up_[k] = true;
            }
            return;
        case Event::Kind::PointerDown:
            if (p != nullptr && p->isHeld()) {
                break;  // a repeated down is a move
            }
            if (p != nullptr) {
                // Released and pressed again before this frame: the frame sees the new press.
                std::erase_if(pointers_, [&](const Pointer& q) { return q.id == event.pointerId; });
            }
            // Appending keeps the list in the order of pressing, which primary relies on to find
            // the earliest finger.
            pointers_.push_back(
                {event.pointerId, event.position, Vec2(0.0f), Pointer::Phase::Began, true});
            // Asked after the push, so the new pointer can itself be primary. A second finger does
            // not move the primary position, while the mouse takes over even from a finger already
            // down.
            if (primary() == &pointers_.back()) {
                primaryPosition_ = event.position;
            }
            return;
        case Event::Kind::PointerMove:
            if (p == nullptr || !p->isHeld()) {
                if (event.pointerId == kMousePointerId && primary() == nullptr) {
                    primaryPosition_ = event.position;  // the mouse hovers
                }
                return;
            }
            break;
        case Event::Kind::PointerUp:
            if (p == nullptr || !p->isHeld()) {
                return;
            }
            // Has to come before the phase becomes Ended, because primary skips released pointers
            // and the release position would be lost.
            if (primary() == p) {
                primaryPosition_ = event.position;
            }
            // Adds to the moves already applied this frame: from x = 10, a move to 14 and a
            // release at 15 give a delta of 5.
            p->delta += event.position - p->position;
            p->position = event.position;
            p->phase = Pointer::Phase::Ended;
            return;
        case Event::Kind::PointerCancel:
            if (p != nullptr && p->isHeld()) {
                // A cancel carries no position, so the pointer's position, its delta and the
                // primary position stay as they were.
                p->phase = Pointer::Phase::Canceled;
            }
            return;
        case Event::Kind::PadDown:
        case Event::Kind::PadUp:
        case Event::Kind::PadAxis:
            return;  // applyPad
    }
    // A move of a held pointer.
    p->delta += event.position - p->position;
    p->position = event.position;
    // A pointer that went down this frame stays Began even when it also moves; the movement shows
    // only in its delta.
    if (p->phase == Pointer::Phase::Stationary) {
        p->phase = Pointer::Phase::Moved;
    }
    if (primary() == p) {
        primaryPosition_ = event.position;
    }
}

// The result is valid only until pointers_ next grows or shrinks.
Pointer* Input::findPointer(int id) {
    const auto found = std::find_if(pointers_.begin(), pointers_.end(),
                                    [id](const Pointer& p) { return p.id == id; });
    return found == pointers_.end() ? nullptr : &*found;
}

const Pointer* Input::pointer(int id) const {
    const auto found = std::find_if(pointers_.begin(), pointers_.end(),
                                    [id](const Pointer& p) { return p.id == id; });
    return found == pointers_.end() ? nullptr : &*found;
}

const Pointer* Input::primary() const {
    if (const Pointer* mouse = pointer(kMousePointerId); mouse != nullptr && mouse->isHeld()) {
        return mouse;
    }
    for (const Pointer& p : pointers_) {
        if (p.isHeld()) {
            return &p;
        }
    }
    return nullptr;
}

bool Input::primaryPointerHeld() const {
    return primary() != nullptr;
}

}  // namespace engine
