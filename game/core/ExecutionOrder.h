#pragma once

namespace game {

/// The place of each game component type in every phase of the frame. The race manager
/// reads, applies and records a tick before the racers' own steps turn it into forces, and
/// the racers run before their feet, which read the racer's state of the same step.
struct ExecutionOrder {
    static constexpr int RACE_MANAGER = -100;
    static constexpr int RACER = 0;
    static constexpr int RACER_FOOT = 10;
    static constexpr int GRAVITY_MODIFIER = 20;
    /// The interface's keys and gamepad (focus moves, windows) read after the main
    /// controller's shortcuts, so that a key a window takes is not also a screen's shortcut.
    static constexpr int INTERFACE_INPUT = 50;
};

}  // namespace game
