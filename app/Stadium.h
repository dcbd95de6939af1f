#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/Renderer.h"
#include "app/StadiumLayout.h"

namespace app {

/// A seat of the stands with its spectator: where the spectator sits (world units, on the
/// tier), the way the seat faces (toward the track, on the ground), its shirt and skin, and
/// the height of its shoulders above the seat.
struct Seat {
    glm::vec3 position{0.0f};
    glm::vec2 facing{1.0f, 0.0f};
    glm::vec3 shirt{1.0f};
    glm::vec3 skin{1.0f};
    float shoulders = 1.0f;
};

/// The stadium as scenery: the oval's eight lanes round both bends and down the chute with
/// their lines and kerb, the start lines of every event in every lane, the finish line with
/// its gantry, the infield, the boards, the stands all round and four floodlight towers. Cut
/// into chunks along the track, the chute, the infield and the boards, so the renderer draws
/// only those in view. The spectators are not in it: their seats are, for the crowd.
struct StadiumMesh {
    std::vector<Vertex> vertices;
    std::vector<SceneryChunk> chunks;
    /// The painted lines: lane lines, start and finish lines, distance marks.
    std::vector<LineVertex> lines;
    /// Four in five seats are taken; these are the taken ones, in order round the stands.
    std::vector<Seat> seats;
    /// The floodlights' lamps, a little in front of their faces.
    std::vector<glm::vec3> lamps;
};

StadiumMesh buildStadium(const StadiumLayout& layout);
/// The taken seats of the stands (StadiumMesh::seats), without the rest of the scenery.
std::vector<Seat> seatsOf(const StadiumLayout& layout);

}  // namespace app
