#pragma once

#include "engine/scene/Scene.h"
#include "game/scene/TrackParts.h"

namespace game {

/// A bare straight, where the race loop can be tried without bends: a surface tagged
/// "Ground" across every lane, and across it the finish line and the checkpoint, both
/// trigger volumes. Racers run toward +z; the finish line is at z = 0 and lane n's centre at
/// x = (n − 0.5) lane widths, as on the stadium's home straight.
///
/// Every event starts on the straight: its starting line in each lane lies the event's
/// distance before the finish, with a starting block per event and lane. The split lines of
/// each event stand where its split distance is run. Races are run on the Stadium.
struct StraightTrack : TrackParts {
    /// The z of a start line `metres` before the finish, in world units.
    static float startLineZ(float metres);
    /// The x of a lane's centre (lanes counted from 1), in world units.
    static float laneCentreX(int lane);
};

/// Builds the straight into `scene`.
StraightTrack buildStraightTrack(engine::Scene& scene);

}  // namespace game
