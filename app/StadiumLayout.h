#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace app {

/// A world point's place on the ground: its x and z.
inline glm::vec2 onGround(const glm::vec3& v) {
    return {v.x, v.z};
}

/// The stadium's plan on the ground, taken from the game's track geometry (game::Stadium) so
/// that the scenery lies exactly where the racers run. Points on the ground are x and z in
/// world units, as glm::vec2 (x, z). Lateral places are given as the x they have on the home
/// straight: on the oval a place "at x" lies that far outward of lane 1's centre line as x
/// lies right of it on the home straight.
struct StadiumLayout {
    /// One step of the walk round the oval: a point on lane 1's centre line and the outward
    /// direction there (away from the infield, unit).
    struct LoopStep {
        glm::vec2 centre{0.0f};
        glm::vec2 outward{1.0f, 0.0f};
    };
    /// One point of the boards' line: where it stands, the outward direction scaled so that
    /// `point + outward * d` lies d outside both neighbouring sides, and the length of the
    /// line from the first point.
    struct BoardsPoint {
        glm::vec2 point{0.0f};
        glm::vec2 outward{1.0f, 0.0f};
        float along = 0.0f;
    };

    /// The x of lane 1's inner edge (the kerb's face), of lane 8's outer edge, and a lane's
    /// width.
    float innerEdge = 0.0f;
    float outerEdge = 0.0f;
    float laneWidth = 0.0f;
    /// Lane 1's centre on the home straight: the x the loop's centre points have there.
    float lane1Centre = 0.0f;
    /// The walk once round the oval counter-clockwise from the finish line, a metre of lane
    /// 1's measurement line a step; the last step repeats the first.
    std::vector<LoopStep> loop;
    /// The metres along lane 1's measurement line that one loop step covers.
    float metresPerStep = 1.0f;
    /// The chute: the home straight's lanes run on from its start at bend 2 (`chuteStart`)
    /// back to `chuteEnd`, behind the farthest start of the sprints.
    float chuteStart = 0.0f;
    float chuteEnd = 0.0f;
    /// The infield inside the kerb: the two bend centres and the kerb's radius about them.
    glm::vec2 bendCentre1{0.0f};
    glm::vec2 bendCentre2{0.0f};
    float kerbRadius = 0.0f;
    /// The line of the boards: the smallest convex outline round the oval, the chute and
    /// their run-offs, counter-clockwise, no side longer than a few world units, closed (the
    /// last point repeats the first).
    std::vector<BoardsPoint> boards;

    /// The place at lateral `x` on the loop step `step`.
    glm::vec2 across(const LoopStep& step, float x) const {
        return step.centre + step.outward * (x - lane1Centre);
    }
    /// How far `point` lies inside the boards; negative outside.
    float insideBoards(glm::vec2 point) const;
    /// Half the infield's width across the straights at `z` (x either side of the bend
    /// centres' line); 0 beyond its ends.
    float infieldHalfWidth(float z) const;
};

/// The run-off, the strip of track surface outside the lanes, this many world units wide:
/// room for the side camera, which runs beside lane 8 at up to about 6.5 units outside it.
inline constexpr float kRunOff = 8.0f;

/// The loop step `metres` along lane 1's measurement line, counter-clockwise from the finish
/// line.
StadiumLayout::LoopStep loopStepAt(float metres);

/// Lays out the stadium from the game's geometry.
StadiumLayout layoutStadium();

}  // namespace app
