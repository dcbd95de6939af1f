#pragma once

#include "engine/math/Math.h"

namespace game::racer_settings {

// The racer template's physical settings, in metres and seconds (converted once in
// RacerTemplate.cpp). They are tuning data: the running model's constants stay fixed and
// these are what calibration changes.

/// Mass of the racer's rigid body. The running model's forces (the launch, the feet's pushes)
/// move it; heavy enough that a sprinter comes out of the blocks as a real one does, about
/// 1.9 s to 10 m, and reaches top speed past halfway.
inline constexpr float kMass = 0.49f;
/// Linear drag of the racer's body; ground friction is the running model's own force.
inline constexpr float kDrag = 0.0f;
/// The running model's ground friction coefficient (force per unit of horizontal speed). A
/// bot's pushes grow with the square of its difficulty; a drag mostly linear in the speed
/// holds a weak bot's speed down about as much as the difficulty intends (time near the
/// reference over the difficulty), where a quadratic one would let it run too fast.
inline constexpr float kFrictionMagnitude = 0.11f;
/// Air resistance (force per squared unit of horizontal speed): with the friction above it
/// sets the top speeds (a difficulty-1 sprinter's near 12 m/s); kept small, as the friction
/// above shapes the difficulty's spread.
inline constexpr float kAirResistance = 0.0002f;

/// Extra gravity, a force (10 × this each step). What it adds to the world's weight pulls a
/// racer who lifts over a hurdle back down: it sets what a cleared hurdle costs.
inline constexpr float kExtraGravityMagnitude = 7.35f;

/// A foot collider: width, height, length, and its place under the hip.
inline constexpr engine::Vec3 kFootSize{0.10f, 0.08f, 0.26f};
inline constexpr float kFootSideOffset = 0.12f;
/// The chest collider that the finish, checkpoint and split lines detect.
inline constexpr engine::Vec3 kChestSize{0.34f, 0.30f, 0.24f};
/// Height of the hip (the root bone's and the pelvis's pivot) when running, and of the chest
/// above it.
inline constexpr float kHipHeight = 0.95f;
inline constexpr float kChestAboveHip = 0.45f;
/// The root bone's rest pitch, in degrees: its axes are turned back against the body, so
/// an upright body reads 320 on the torso angle that the running model measures.
inline constexpr float kRootRestPitch = -40.0f;

}  // namespace game::racer_settings
