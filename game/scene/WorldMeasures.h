#pragma once

namespace game::measures {

/// One world unit is half a metre; every real-world measure below is in metres and goes
/// through this one conversion.
inline constexpr float kUnitsPerMetre = 2.0f;
constexpr float toUnits(float metres) {
    return metres * kUnitsPerMetre;
}

/// Lane width of a standard track.
inline constexpr float kLaneWidth = 1.22f;
inline constexpr int kLaneCount = 8;
/// Distance from the finish line to the 100 m start.
inline constexpr float k100mDistance = 100.0f;
/// How far before the finish the checkpoint stands (the player must pass it to count).
inline constexpr float kCheckpointBeforeFinish = 20.0f;
/// Run-out beyond the finish line and space behind the farthest start.
inline constexpr float kRunOutLength = 40.0f;
inline constexpr float kBehindStartLength = 10.0f;
/// Thickness of the track surface and of the line volumes.
inline constexpr float kSurfaceThickness = 1.0f;
inline constexpr float kLineVolumeDepth = 0.1f;
inline constexpr float kLineVolumeHeight = 3.0f;

}  // namespace game::measures
