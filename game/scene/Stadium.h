#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Scene.h"
#include "game/scene/TrackParts.h"

namespace game {

/// A point on a lane, as `Stadium::pointAlongLane` finds it.
struct TrackPoint {
    /// On the lane's centre line (world units, on the ground): where something that stands
    /// across the lane, such as a hurdle, goes.
    engine::Vec3 position{0.0f};
    /// On the line the event's racers run in that lane, level with `position`: the lane's
    /// measurement line in the 200 m, 400 m and 400 m hurdles, the lane's centre in the others.
    engine::Vec3 runningLine{0.0f};
    /// The running direction there: yaw in degrees about +y (0 runs toward +z, 90 toward +x)
    /// and the same as a unit vector along the ground.
    float yaw = 0.0f;
    engine::Vec3 forward{0.0f, 0.0f, 1.0f};
};

/// The standard 400 m oval with its straights along z, run counter-clockwise seen from above:
/// toward +z on the home straight (the side of larger x), round bend 1 (the end with the
/// larger z, centre `sphere1`), back toward −z on the back straight, round bend 2 (centre
/// `sphere2`) onto the home straight again. Eight lanes; lane 1 is innermost, its inner
/// edge on the home straight at x = 0. The common finish line is across the home straight's
/// end at z = 0, with the checkpoint before it; the 60 m starts on the home straight, the
/// 100 m and 110 m hurdles in the chute beyond bend 2, the 200 m on bend 2 and the 400 m
/// (and 400 m hurdles) on bend 1, staggered so that every lane runs its event's distance on
/// its measurement line. One surface tagged "Ground" covers the oval, its infield and the
/// chute.
struct Stadium : TrackParts {
    /// The bend centres, on the ground; shared by every racer's bend controller.
    engine::GameObject* sphere1 = nullptr;
    engine::GameObject* sphere2 = nullptr;

    /// Hands the stadium's lines, blocks, bend centres, finish, checkpoint and splits to the
    /// race manager.
    void installInto(RaceManager& rm) const;

    /// The point `metres` along `lane` (1 to 8) from the start line of `event`, following the
    /// bends: 0 is the start line, the event's distance the finish line; in the 200 m, 400 m
    /// and 400 m hurdles the distance is run on the lane's measurement line, as the real
    /// distances and hurdle marks are. Pure geometry: no stadium needs to be built. A lane
    /// outside 1..8 is clamped to it.
    static TrackPoint pointAlongLane(RaceEvent event, int lane, float metres);
    /// The x of a lane's centre on the home straight (world units).
    static float laneCentreX(int lane);
    /// The radius of a lane's measurement line about its bend centre (world units).
    static float measurementRadius(int lane);
    /// The position of bend 1's (1) or bend 2's (2) centre.
    static engine::Vec3 bendCentre(int bend);
};

/// Builds the stadium into `scene`.
Stadium buildStadium(engine::Scene& scene);

}  // namespace game
