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
/// Distance from the finish line to each event's start, by event id (60 m, 100 m, 200 m,
/// 400 m, 110 m hurdles, 400 m hurdles). Until the oval exists every start lies on the
/// straight's own line, this far back.
inline constexpr float kEventDistances[] = {60.0f, 100.0f, 200.0f, 400.0f, 110.0f, 400.0f};
/// The farthest start behind the finish.
inline constexpr float kLongestEventDistance = 400.0f;
/// Distance from the finish line to each split line: the 60 m's at 30 m run, the 100 m's at
/// 60 m, the 200 m's at 100 m and the 400 m's at 200 m.
inline constexpr float kSplitBeforeFinish60m = 30.0f;
inline constexpr float kSplitBeforeFinish100m = 40.0f;
inline constexpr float kSplitBeforeFinish200m = 100.0f;
inline constexpr float kSplitBeforeFinish400m = 200.0f;
/// A starting block: footprint and height, and mass.
inline constexpr float kBlockWidth = 0.4f;
inline constexpr float kBlockHeight = 0.22f;
inline constexpr float kBlockLength = 0.6f;
inline constexpr float kBlockMass = 2.0f;
/// Run-out beyond the finish line and space behind the farthest start.
inline constexpr float kRunOutLength = 40.0f;
inline constexpr float kBehindStartLength = 10.0f;
/// Thickness of the track surface and of the line volumes.
inline constexpr float kSurfaceThickness = 1.0f;
inline constexpr float kLineVolumeDepth = 0.1f;
inline constexpr float kLineVolumeHeight = 3.0f;

}  // namespace game::measures
