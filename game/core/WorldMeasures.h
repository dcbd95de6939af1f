#pragma once

namespace game::measures {

/// One world unit is half a metre; every real-world measure below is in metres and goes
/// through this one conversion.
inline constexpr float kUnitsPerMetre = 2.0f;
inline constexpr float kMetresPerUnit = 1.0f / kUnitsPerMetre;
constexpr float toUnits(float metres) {
    return metres * kUnitsPerMetre;
}

/// Race ticks per second: one tick is one fixed physics step of 0.01 s.
inline constexpr float kTicksPerSecond = 100.0f;

/// Lane width of a standard track.
inline constexpr float kLaneWidth = 1.22f;
inline constexpr int kLaneCount = 8;
/// Distance from the finish line to the 100 m start.
inline constexpr float k100mDistance = 100.0f;
/// How far before the finish the checkpoint stands (the player must pass it to count).
inline constexpr float kCheckpointBeforeFinish = 20.0f;
/// Distance from the finish line to each event's start, by event id (60 m, 100 m, 200 m,
/// 400 m, 110 m hurdles, 400 m hurdles), run along the lane.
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

/// The standard 400 m oval: two straights and two half-circle bends of this inner radius
/// (the kerb's edge).
inline constexpr float kStraightLength = 84.39f;
inline constexpr float kInnerBendRadius = 36.5f;
/// The measurement line, on which a lane's distance is run, lies this far outside the
/// lane's inner edge (lane 1 has a kerb, the others a painted line).
inline constexpr float kMeasurementLineLane1 = 0.30f;
inline constexpr float kMeasurementLineOtherLanes = 0.20f;
/// The common finish line stands this far into the first bend, just past the end of the home
/// straight: a racer standing at the 400 m start (behind the finish line) and one at the
/// 200 m start of lane 1 (at the second bend's entry) must both stand on a bend already when
/// the race setup first places them, or its straight-line snap would pull them off their lane.
inline constexpr float kFinishIntoBend = 0.10f;
/// Ground beyond the outermost lane and the chute's start, all round.
inline constexpr float kSurroundMargin = 10.0f;
inline constexpr float kPi = 3.14159265358979f;

/// Radius of a lane's measurement line about its bend centre.
constexpr float measurementLineRadius(int lane) {
    return kInnerBendRadius + static_cast<float>(lane - 1) * kLaneWidth +
           (lane == 1 ? kMeasurementLineLane1 : kMeasurementLineOtherLanes);
}
/// One lap along a lane's measurement line (lane 1: 400 m).
constexpr float lapLength(int lane) {
    return 2.0f * kStraightLength + 2.0f * kPi * measurementLineRadius(lane);
}
/// How far a lane's start stands ahead of lane 1's in an event that runs `bends` bends in
/// lanes (the 200 m one, the 400 m two): the extra length of the lane's bends.
constexpr float stagger(int lane, int bends) {
    return static_cast<float>(bends) * kPi *
           (measurementLineRadius(lane) - measurementLineRadius(1));
}

}  // namespace game::measures
