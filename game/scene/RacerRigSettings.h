#pragma once

namespace game::rig_settings {

// Timings and reaches of the racer's procedural leg cycle, in metres and seconds at a
// cadence ("legSpeed") of 1. They decide how a tapped rhythm becomes foot strikes, so they
// are tuning data next to the racer's physical settings.

/// Height of the sole at the top of a held leg's lift.
inline constexpr float kLiftHeight = 0.30f;
/// Extra lift at full hurdle weight, so a tucked leg clears the bar.
inline constexpr float kHurdleExtraLift = 0.45f;
/// How far ahead of (and behind) the hip a foot reaches at the ends of its stride.
inline constexpr float kStrideReach = 0.40f;
/// Time a held leg takes to lift fully.
inline constexpr float kLiftTime = 0.10f;
/// Time a lifted leg takes to swing from fully back to fully forward.
inline constexpr float kSwingForwardTime = 0.14f;
/// Time a released leg takes to come down from full lift to the ground.
inline constexpr float kDropTime = 0.06f;
/// Lengths of the thigh and the shin (the visual leg; the feet follow the cycle above).
inline constexpr float kThighLength = 0.47f;
inline constexpr float kShinLength = 0.47f;
/// Height of the ankle above the sole.
inline constexpr float kAnkleHeight = 0.08f;
/// Hip height in the blocks, and once risen into the set position.
inline constexpr float kHipHeightInBlocks = 0.50f;
inline constexpr float kHipHeightUpInSet = 0.72f;
/// Forward bend of the upper body in the blocks and during the launch, in degrees.
inline constexpr float kSetBendDegrees = 65.0f;
inline constexpr float kLaunchBendDegrees = 30.0f;
/// Where the feet stand in the blocks: the front foot's and the back foot's z.
inline constexpr float kBlockFrontFoot = 0.30f;
inline constexpr float kBlockBackFoot = -0.35f;
/// The upper body: neck and shoulders above the hip, head above the neck, the upper arm.
inline constexpr float kNeckAboveHip = 0.62f;
inline constexpr float kHeadAboveNeck = 0.12f;
inline constexpr float kShoulderSide = 0.20f;
inline constexpr float kUpperArmLength = 0.30f;
/// Arm swing amplitude, in degrees, at full stride.
inline constexpr float kArmSwingDegrees = 55.0f;
/// Sprinters run with their elbows bent: the forearm's bend at the elbow, in degrees.
inline constexpr float kElbowBendDegrees = 80.0f;
/// The outline drawn round every article of a racer, in world units.
inline constexpr float kOutlineThickness = 0.008f;

}  // namespace game::rig_settings
