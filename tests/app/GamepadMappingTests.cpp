/*
 * Plugs a virtual pad into SDL and checks that what is pressed on it comes out as the game's own
 * buttons and axes. A test sets the pad's state, then calls pump(), which carries SDL's events
 * through the mapper into the input and begins a frame; nothing set on the pad is seen before
 * that. The same path is checked for unplugging, after which no button or axis may stay held.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/InputMapper.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiInput.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;

/// SDL's game-controller subsystem with a virtual pad plugged in, its events going through
/// the app's input mapping into the game's input.
class GamepadMappingTest : public ::testing::Test {
  protected:
    // The mapper goes first because it brings up the SDL subsystem that the virtual pad is
    // attached to. The closing pump() delivers the pad's arrival, so a test begins with it already
    // opened by the mapper.
    void SetUp() override {
        ASSERT_TRUE(mapper.openGamepads()) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        // As a game controller with the full set of axes and buttons, the pad can be driven with
        // SDL's controller constants as plain indices.
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        pump();
    }
    // Also runs after a SetUp that failed halfway or a test that unplugged the pad itself, hence
    // the two checks.
    void TearDown() override {
        if (pad != nullptr) {
            SDL_JoystickClose(pad);
        }
        if (device >= 0) {
            SDL_JoystickDetachVirtual(device);
        }
    }
    /// Delivers SDL's pending events to the mapping, then starts a frame of the game's input.
    void pump() {
        SDL_JoystickUpdate();
        for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
            mapper.handle(event);
        }
        // Comes after all events are handled, so that a press shows as down in the very frame
        // begun here.
        input.update();
    }

    // The order matters: each member is built from those above it, and the mapper, which refers to
    // them, is destroyed before them.
    engine::Scene scene;
    engine::Input input;
    engine::UiInput ui{scene};
    app::InputMapper mapper{input, ui};
    int device = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_F(GamepadMappingTest, APadsButtonsSticksAndTriggersReachTheGameByPosition) {
    ASSERT_EQ(mapper.gamepadCount(), 1u) << "the pad plugged in is opened";
    struct Case {
        SDL_GameControllerButton sdl;
        GamepadButton game;
    };
    for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_A, GamepadButton::South},
                          Case{SDL_CONTROLLER_BUTTON_B, GamepadButton::East},
                          Case{SDL_CONTROLLER_BUTTON_Y, GamepadButton::North},
                          Case{SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
                          Case{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
                          Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DPadDown}}) {
        // Each button is released again before the next case, so no press carries over.
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, c.sdl, 1), 0) << SDL_GetError();
        pump();
        EXPECT_TRUE(input.getButtonDown(c.game)) << SDL_GameControllerGetStringForButton(c.sdl);
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, c.sdl, 0), 0);
        pump();
        EXPECT_TRUE(input.getButtonUp(c.game)) << SDL_GameControllerGetStringForButton(c.sdl);
    }

    // The two ends of SDL's range differ by one: -32768 divided by 32767 would be about -1.00003,
    // which the check for -1 refuses.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768), 0);
    pump();
    EXPECT_FLOAT_EQ(input.getAxis(GamepadAxis::RightTrigger), 1.0f);
    EXPECT_FLOAT_EQ(input.getAxis(GamepadAxis::LeftX), -1.0f);

    // Pulled out with the trigger held and a button down: nothing stays held.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1), 0);
    pump();
    ASSERT_TRUE(input.getButton(GamepadButton::RightShoulder));
    SDL_JoystickClose(pad);
    // Cleared, like `device` below, so that TearDown does not close or detach a second time.
    pad = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    device = -1;
    pump();
    EXPECT_EQ(mapper.gamepadCount(), 0u);
    EXPECT_FALSE(input.getButton(GamepadButton::RightShoulder));
    EXPECT_FLOAT_EQ(input.getAxis(GamepadAxis::RightTrigger), 0.0f);
}

}  // namespace
