#pragma once

#include "engine/scene/Scene.h"
#include "game/scene/TrackParts.h"

namespace game {

/// The straight on which the sprints run: a surface tagged "Ground" across every lane, and
/// across it the finish line and the checkpoint, both trigger volumes. Racers run toward +z;
/// the finish line is at z = 0 and lane n's centre at x = (n − 0.5) lane widths.
///
/// Every event starts on the straight for now: its starting line in each lane lies the
/// event's distance before the finish (the 200 m and 400 m events run straight until the
/// oval is built), with a starting block per event and lane. The split lines of each event
/// stand where its split distance is run.
struct StraightTrack : TrackParts {
    /// The z of a start line `metres` before the finish, in world units.
    static float startLineZ(float metres);
    /// The x of a lane's centre (lanes counted from 1), in world units.
    static float laneCentreX(int lane);
};

/// Builds the straight into `scene`.
StraightTrack buildStraightTrack(engine::Scene& scene);

}  // namespace game
