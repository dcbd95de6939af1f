#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"
#include "engine/math/Math.h"

namespace engine {

/// One pointer as a frame sees it: the mouse (id Input::kMousePointerId) or a finger.
struct Pointer {
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };
    int id = 0;
    /// Window pixels, origin at the top left, y down.
    Vec2 position{0.0f};
    /// How far it moved during the events applied this frame.
    Vec2 delta{0.0f};
    Phase phase = Phase::Began;
    /// It went down this frame (a tap within one frame is Ended and pressed this frame).
    bool pressedThisFrame = false;

    bool isHeld() const { return phase != Phase::Ended && phase != Phase::Canceled; }
};

/// The raw input state of one frame: keys, pointers and touches, the gamepad, the
/// accelerometer. Every connected gamepad feeds the one gamepad state (the game has one
/// player).
///
/// One Input exists per running game; whoever builds the game (the app, the test harness)
/// owns it and hands a reference to the components that read it, so no global is needed.
/// The app (or a test) feeds events at any time between frames; they wait in a queue and
/// take effect when `update` runs, which must be at the very start of each frame
/// (`scene.addFrameStartHook([&input] { input.update(); })`, with the Input outliving the
/// Scene). So a key pressed and released between two frames still shows as down and up in
/// the next frame, and every component of a frame sees the same state. Main thread only.
///
/// Pointer positions here are window pixels; the interface's dispatcher (UiInput) is fed
/// canvas positions by the app separately.
class Input {
  public:
    /// The pointer id of the mouse; the app numbers fingers from 1.
    static constexpr int kMousePointerId = 0;
    /// Events queued between two frames beyond this are dropped (and logged), so a stalled
    /// frame loop cannot grow the queue without bound.
    static constexpr std::size_t kMaxQueuedEvents = 1024;

    void keyDown(Key key);
    void keyUp(Key key);
    void pointerDown(int id, Vec2 position);
    void pointerMove(int id, Vec2 position);
    void pointerUp(int id, Vec2 position);
    /// The platform took the pointer away (a system gesture); it ends as Canceled.
    void pointerCancel(int id);
    void gamepadButtonDown(GamepadButton button);
    void gamepadButtonUp(GamepadButton button);
    /// A new position of a stick or a trigger (clamped to its range; NaN is ignored).
    void gamepadAxis(GamepadAxis axis, float value);
    /// The gamepad went away: every button goes up and every axis back to rest.
    void gamepadReleased();

    /// Sets the accelerometer reading (in g, device axes), in effect at once.
    void setAcceleration(const Vec3& reading) { acceleration_ = reading; }
    /// Asks for the gyroscope; the app reads this flag and switches the sensor.
    void setGyroscopeEnabled(bool enabled) { gyroscopeEnabled_ = enabled; }

    /// Ends the previous frame's "this frame" state and applies the queued events in order.
    void update();

    /// The key is held.
    bool getKey(Key key) const { return held_[index(key)]; }
    /// The key went down this frame.
    bool getKeyDown(Key key) const { return down_[index(key)]; }
    /// The key went up this frame.
    bool getKeyUp(Key key) const { return up_[index(key)]; }

    /// The gamepad button is held; went down this frame; went up this frame.
    bool getButton(GamepadButton button) const { return padHeld_[index(button)]; }
    bool getButtonDown(GamepadButton button) const { return padDown_[index(button)]; }
    bool getButtonUp(GamepadButton button) const { return padUp_[index(button)]; }
    /// The axis's position this frame; 0 at rest.
    float getAxis(GamepadAxis axis) const { return axes_[static_cast<std::size_t>(axis)]; }

    /// The pointers held this frame or released this frame, in the order they went down.
    const std::vector<Pointer>& pointers() const { return pointers_; }
    /// The pointer with this id this frame, or null.
    const Pointer* pointer(int id) const;
    /// The primary pointer (the mouse, else the earliest finger) is held.
    bool primaryPointerHeld() const;
    /// Where the primary pointer is or was last seen, mouse hovering included.
    Vec2 primaryPointerPosition() const { return primaryPosition_; }

    /// The accelerometer reading; (0, 0, 0) until the app or a test sets one.
    Vec3 acceleration() const { return acceleration_; }
    bool gyroscopeEnabled() const { return gyroscopeEnabled_; }

  private:
    struct Event {
        enum class Kind {
            KeyDown,
            KeyUp,
            PointerDown,
            PointerMove,
            PointerUp,
            PointerCancel,
            PadDown,
            PadUp,
            PadAxis
        };
        Kind kind = Kind::KeyDown;
        Key key = Key::A;
        int pointerId = 0;
        Vec2 position{0.0f};
        GamepadButton button = GamepadButton::South;
        GamepadAxis axis = GamepadAxis::LeftX;
    };

    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    static std::size_t index(GamepadButton button) { return static_cast<std::size_t>(button); }
    void applyPad(const Event& event);
    void queue(const Event& event);
    void apply(const Event& event);
    Pointer* findPointer(int id);
    const Pointer* primary() const;

    std::vector<Event> queue_;
    std::array<bool, kKeyCount> held_{};
    std::array<bool, kKeyCount> down_{};
    std::array<bool, kKeyCount> up_{};
    std::array<bool, kGamepadButtonCount> padHeld_{};
    std::array<bool, kGamepadButtonCount> padDown_{};
    std::array<bool, kGamepadButtonCount> padUp_{};
    std::array<float, kGamepadAxisCount> axes_{};
    std::vector<Pointer> pointers_;
    Vec2 primaryPosition_{0.0f};
    Vec3 acceleration_{0.0f};
    bool gyroscopeEnabled_ = false;
    bool overflowLogged_ = false;
};

}  // namespace engine
