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
/// The crown of the head over the head bone (which sits at the base of the skull), as the
/// body is drawn.
inline constexpr float kCrownAboveHead = 0.23f;
inline constexpr float kShoulderSide = 0.20f;
inline constexpr float kUpperArmLength = 0.30f;
/// The eyes (the first-person view's point), above and ahead of the head bone.
inline constexpr float kEyesAboveHead = 0.1f;
inline constexpr float kEyesAheadOfHead = 0.12f;
/// Arm swing amplitude, in degrees, at full stride.
inline constexpr float kArmSwingDegrees = 55.0f;
/// The outline drawn round every article of a racer, in world units.
inline constexpr float kOutlineThickness = 0.008f;
/// How far the toes reach ahead of the ankle.
inline constexpr float kToeAhead = 0.16f;
/// Heights over the ground of the name tag's place, of the position indicator and of the
/// vanishing puff; the tag's text size.
inline constexpr float kNametagHeight = 2.25f;
inline constexpr float kMarkerHeight = 2.6f;
inline constexpr float kPuffHeight = 1.1f;
inline constexpr float kNametagFontSize = 28.0f;

// The drawn pose over the leg cycle: what the animation layers add, in degrees. None of it
// moves a collider: the feet and the chest follow the cycle and the set position alone.

/// The layers of the racer's animator after its base layer, in order (1 to 17).
inline constexpr const char* kRacerLayerNames[] = {
    "Cruise",  "SetPosition", "RunUpright", "RunLean",    "HurdleTorso", "RunLegR",
    "RunLegL", "DriveLegR",   "DriveLegL",  "HurdleLegR", "HurdleLegL",  "RunArmR",
    "RunArmL", "DriveArmR",   "DriveArmL",  "HurdleArmR", "HurdleArmL"};
/// Upper body: the rounded back of the hunch, the drive phase's forward lean, the dive over
/// a hurdle at full torso weight, the dip at the line, a cruising runner's straighter back.
inline constexpr float kHunchDegrees = 14.0f;
inline constexpr float kDriveLeanDegrees = 32.0f;
/// A running torso's lean from the vertical, what the lean layer adds to it, and the share
/// of the running model's own lean (the root's tilt) that the drawn torso shows.
inline constexpr float kRunningLeanDegrees = 5.0f;
inline constexpr float kLeanCarriageDegrees = 6.0f;
inline constexpr float kRootLeanShare = 0.25f;
inline constexpr float kHurdleDiveDegrees = 40.0f;
inline constexpr float kDipDegrees = 38.0f;
inline constexpr float kCruiseUprightDegrees = 6.0f;
/// The dip starts this far (metres) before the line.
inline constexpr float kDipDistance = 2.5f;
/// Arm swing amplitudes of the running and the drive arms, the elbow's bend (forward and
/// back of the swing), and how fast the arms follow the legs per unit of the arm floats.
inline constexpr float kRunArmSwingDegrees = 62.0f;
inline constexpr float kDriveArmSwingDegrees = 78.0f;
inline constexpr float kElbowForwardDegrees = 105.0f;
inline constexpr float kElbowBackDegrees = 65.0f;
inline constexpr float kArmFollowRate = 9.0f;
/// Over a hurdle: the lead arm reaches forward, the other sweeps back, the trail thigh
/// swings out to the side.
inline constexpr float kHurdleLeadArmDegrees = 80.0f;
inline constexpr float kHurdleTrailArmDegrees = 35.0f;
inline constexpr float kTrailLegOutDegrees = 65.0f;
/// The lead leg's thigh swung up ahead, the trail thigh's swing ahead and its knee's bend.
inline constexpr float kLeadLegDegrees = 80.0f;
inline constexpr float kTrailThighDegrees = 10.0f;
inline constexpr float kTrailKneeDegrees = 110.0f;
/// The toes: pulled up in the running recovery, pointed in the drive's push.
inline constexpr float kToeUpDegrees = 20.0f;
inline constexpr float kToePushDegrees = 25.0f;
/// After the line the racer eases into a jog over this many seconds: smaller arm swing,
/// upright back.
inline constexpr float kJogBlendSeconds = 0.8f;
inline constexpr float kJogArmShare = 0.45f;

}  // namespace game::rig_settings
