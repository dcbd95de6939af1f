#pragma once

#include <map>
#include <optional>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/ui/UiInput.h"

namespace engine {
class Canvas;
}

namespace app {

/// Turns SDL events into the game's input: keys, pointers and gamepads into engine::Input,
/// and the mouse and fingers, in canvas pixels, into the interface's dispatcher (so the leg
/// buttons get presses, releases and drags). Fingers get ids from 1 in the order they touch.
/// While a text field is being edited, typing goes to it and the letter keys are not game
/// keys. Gamepads come through SDL's game-controller API (its mapping database names the
/// buttons of known pads by position); every pad feeds the one gamepad state.
class InputMapper {
  public:
    InputMapper(engine::Input& input, engine::UiInput& ui) : input_(input), ui_(ui) {}
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    /// Starts SDL's game-controller subsystem; the pads already plugged in then arrive as
    /// device events like the ones plugged in later. False (logged) when SDL cannot.
    bool openGamepads();

    /// The canvas pointer positions are converted for, the window's width in points and its
    /// drawable size in pixels (points and pixels differ on high-DPI screens).
    void setView(const engine::Canvas* canvas, int windowWidth, int pixelWidth, int pixelHeight);
    /// Handles one event; returns true when the window asked to close.
    bool handle(const SDL_Event& event);

    /// The game key for an SDL key, if the game has one.
    static std::optional<engine::Key> keyFor(SDL_Keycode key);
    /// The game's gamepad button and axis for SDL's, if the game has one.
    static std::optional<engine::GamepadButton> buttonFor(Uint8 button);
    static std::optional<engine::GamepadAxis> axisFor(Uint8 axis);
    /// An SDL axis reading (−32768 to 32767) as −1 to 1.
    static float axisValue(Sint16 value);
    /// Gamepads open now.
    std::size_t gamepadCount() const { return pads_.size(); }

  private:
    engine::Vec2 toPixels(float x, float y) const;
    engine::Vec2 toCanvas(engine::Vec2 pixels) const;
    int fingerId(SDL_FingerID finger, bool add);
    void handleGamepad(const SDL_Event& event);

    engine::Input& input_;
    engine::UiInput& ui_;
    const engine::Canvas* canvas_ = nullptr;
    float pointScale_ = 1.0f;
    float pixelWidth_ = 1.0f;
    float pixelHeight_ = 1.0f;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    /// Open pads by joystick instance id.
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    bool gamepadsStarted_ = false;
};

}  // namespace app
