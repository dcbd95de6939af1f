#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// The buttons of a gamepad, by position on a standard pad: the four face buttons are named
/// by compass point (South is A on an Xbox pad, cross on a PlayStation one).
enum class GamepadButton : std::uint8_t {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

/// The axes of a gamepad: the sticks from −1 to 1 (x to the right, y downwards), the
/// triggers from 0 (released) to 1 (fully pulled).
enum class GamepadAxis : std::uint8_t {
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Count
};

inline constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::Count);
inline constexpr std::size_t kGamepadAxisCount = static_cast<std::size_t>(GamepadAxis::Count);

}  // namespace engine
