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

/// Turns SDL events into the game's input: keys and pointers into engine::Input, and the
/// mouse and fingers, in canvas pixels, into the interface's dispatcher (so the leg buttons
/// get presses, releases and drags). Fingers get ids from 1 in the order they touch. While a
/// text field is being edited, typing goes to it and the letter keys are not game keys.
class InputMapper {
  public:
    InputMapper(engine::Input& input, engine::UiInput& ui) : input_(input), ui_(ui) {}

    /// The canvas pointer positions are converted for, the window's width in points and its
    /// drawable size in pixels (points and pixels differ on high-DPI screens).
    void setView(const engine::Canvas* canvas, int windowWidth, int pixelWidth, int pixelHeight);
    /// Handles one event; returns true when the window asked to close.
    bool handle(const SDL_Event& event);

    /// The game key for an SDL key, if the game has one.
    static std::optional<engine::Key> keyFor(SDL_Keycode key);

  private:
    engine::Vec2 toPixels(float x, float y) const;
    engine::Vec2 toCanvas(engine::Vec2 pixels) const;
    int fingerId(SDL_FingerID finger, bool add);

    engine::Input& input_;
    engine::UiInput& ui_;
    const engine::Canvas* canvas_ = nullptr;
    float pointScale_ = 1.0f;
    float pixelWidth_ = 1.0f;
    float pixelHeight_ = 1.0f;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
};

}  // namespace app
