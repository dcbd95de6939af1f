/*
 * Routes each SDL event to the game's input, the interface, or both. Events enter through handle,
 * which passes the gamepad ones to handleGamepad; pointer events reach input_ in drawable pixels
 * and ui_ in canvas coordinates, under the same pointer id. The scales and the canvas come from
 * setView, so it has to run before the first pointer event and again when the window's size or
 * canvas changes. Keys depend on the interface's state too, as a focused text field takes key
 * downs away from the game.
 */
#include "app/InputMapper.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/Canvas.h"

namespace app {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

// The pads are closed while the subsystem still runs. SDL counts subsystem starts, so the quit is
// made only when openGamepads succeeded; an unmatched one could stop the subsystem under another
// user.
InputMapper::~InputMapper() {
    for (const auto& [id, pad] : pads_) {
        SDL_GameControllerClose(pad);
    }
    if (gamepadsStarted_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool InputMapper::openGamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "sprintline: no gamepads: %s\n", SDL_GetError());
        return false;
    }
    gamepadsStarted_ = true;
    return true;
}

// SDL names the face buttons by the Xbox layout, so A is the bottom one (South) and Y the top one
// (North). Buttons without a counterpart give nullopt and handleGamepad drops them.
std::optional<GamepadButton> InputMapper::buttonFor(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        default:
            return std::nullopt;
    }
}

std::optional<GamepadAxis> InputMapper::axisFor(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

float InputMapper::axisValue(Sint16 value) {
    // The negative range is one step longer than the positive: -32768 / 32767 is just below -1,
    // and the clamp brings it back to -1.
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

// Button and axis events are not matched against pads_: whichever pad sent them, they change the
// same state in input_.
void InputMapper::handleGamepad(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, while the removal event carries the
            // joystick instance id. The map is therefore keyed by the instance id read from the
            // opened pad, or the removal would not find it.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (const auto found = pads_.find(e.cdevice.which); found != pads_.end()) {
                SDL_GameControllerClose(found->second);
                pads_.erase(found);
                // A pad pulled out mid-stride must not leave a leg held.
                input_.gamepadReleased();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = buttonFor(e.cbutton.button)) {
                e.type == SDL_CONTROLLERBUTTONDOWN ? input_.gamepadButtonDown(*button)
                                                   : input_.gamepadButtonUp(*button);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const auto axis = axisFor(e.caxis.axis)) {
                input_.gamepadAxis(*axis, axisValue(e.caxis.value));
            }
            break;
        default:
            break;
    }
}

void InputMapper::setView(const engine::Canvas* canvas, int windowWidth, int pixelWidth,
                          int pixelHeight) {
    canvas_ = canvas;
    // Mouse events come in window points. With a window 1280 points wide and 2560 pixels across
    // the scale is 2, so a click at x = 100 lands on pixel 200. The width's ratio serves both
    // axes, and a width of zero falls back to 1 rather than dividing by it.
    pointScale_ =
        windowWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(windowWidth) : 1.0f;
    pixelWidth_ = static_cast<float>(pixelWidth);
    pixelHeight_ = static_cast<float>(pixelHeight);
}

std::optional<Key> InputMapper::keyFor(SDL_Keycode key) {
    // SDL's letter and digit keycodes are consecutive, and the arithmetic needs Key::A onward and
    // Key::Digit0 onward to be so in the same order: SDLK_c is 2 past SDLK_a and gives the key 2
    // past Key::A.
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - SDLK_0));
    }
    switch (key) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        default:
            return std::nullopt;
    }
}

engine::Vec2 InputMapper::toPixels(float x, float y) const {
    return {x * pointScale_, y * pointScale_};
}

engine::Vec2 InputMapper::toCanvas(engine::Vec2 pixels) const {
    // Without a canvas the interface gets plain pixels.
    return canvas_ != nullptr ? canvas_->screenToCanvas(pixels) : pixels;
}

// Gives a finger's pointer id, making one only when `add` is set, and -1 for an unknown finger
// otherwise. Ids are not reused: after fingers 1 and 2 lift, the next touch is 3, so it cannot be
// taken for an earlier one.
int InputMapper::fingerId(SDL_FingerID finger, bool add) {
    const auto found = fingers_.find(finger);
    if (found != fingers_.end()) {
        return found->second;
    }
    if (!add) {
        return -1;
    }
    return fingers_[finger] = nextFinger_++;
}

bool InputMapper::handle(const SDL_Event& e) {
    constexpr int mouse = engine::Input::kMousePointerId;
    switch (e.type) {
        case SDL_QUIT:
            return true;
        case SDL_TEXTINPUT:
            ui_.type(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Read once, before submit below can change the focus, so the whole event is judged by
            // the state it arrived in.
            const bool editing = ui_.focusedField() != nullptr;
            const SDL_Keycode sym = e.key.keysym.sym;
            // Backspace produces no text event, so it is handled as a key. Repeats are let through
            // here, and holding it goes on deleting.
            if (editing && e.type == SDL_KEYDOWN && sym == SDLK_BACKSPACE) {
                ui_.deleteBackward();
            }
            // Return ends an edit and is still a key (the window's confirm shortcut).
            if (editing && sym != SDLK_RETURN && e.type == SDL_KEYDOWN) {
                // Only key downs stop here, Escape's included. Key ups carry on to input_, so a
                // key already held when the edit began is still released.
                break;
            }
            if (editing && sym == SDLK_RETURN && e.type == SDL_KEYDOWN) {
                ui_.submit();
            }
            // The system's auto-repeat is left out: a held key is one key down for the game.
            if (e.key.repeat == 0) {
                if (const auto key = keyFor(sym)) {
                    e.type == SDL_KEYDOWN ? input_.keyDown(*key) : input_.keyUp(*key);
                }
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events; they are handled as fingers below.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                const engine::Vec2 p =
                    toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    input_.pointerDown(mouse, p);
                    ui_.pointerDown(mouse, toCanvas(p));
                } else {
                    input_.pointerUp(mouse, p);
                    ui_.pointerUp(mouse, toCanvas(p));
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                const engine::Vec2 p =
                    toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                // Moves are passed on whether or not a button is held.
                input_.pointerMove(mouse, p);
                ui_.pointerMove(mouse, toCanvas(p));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a touch going down may register a finger. A motion or lift whose start was not
            // seen gets -1 and is ignored, so no pointer moves or rises without having gone down.
            const int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) {
                break;
            }
            // SDL gives touches as fractions of the window, so they scale by the drawable size and
            // not by pointScale_: 0.25 across 1920 pixels is 480.
            const engine::Vec2 p{e.tfinger.x * pixelWidth_, e.tfinger.y * pixelHeight_};
            if (e.type == SDL_FINGERDOWN) {
                input_.pointerDown(id, p);
                ui_.pointerDown(id, toCanvas(p));
            } else if (e.type == SDL_FINGERMOTION) {
                input_.pointerMove(id, p);
                ui_.pointerMove(id, toCanvas(p));
            } else {
                input_.pointerUp(id, p);
                ui_.pointerUp(id, toCanvas(p));
                // Forgotten only after both receivers have had the release under its id.
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                ui_.mouseLeft();
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            handleGamepad(e);
            break;
        default:
            break;
    }
    return false;
}

}  // namespace app
