#pragma once

#include <vector>

#include "app/Renderer.h"

namespace app {

/// The stadium around the straight as scenery: ground, the track with its lane lines, the
/// start lines of every event and the finish line with its gantry, the infield, the boards,
/// and stands full of spectators. Built in chunks along the straight (z) so the renderer draws
/// only those near the camera.
struct StadiumMesh {
    std::vector<Vertex> vertices;
    std::vector<SceneryChunk> chunks;
};

StadiumMesh buildStadium();

}  // namespace app
