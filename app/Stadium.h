#pragma once

#include <vector>

#include "app/Renderer.h"
#include "app/StadiumLayout.h"

namespace app {

/// The stadium as scenery: the oval's eight lanes round both bends and down the chute with
/// their lines and kerb, the start lines of every event in every lane, the finish line with
/// its gantry, the infield, the boards, and stands full of spectators all round. Cut into
/// chunks along the track, the chute, the infield and the boards, so the renderer draws only
/// those near the camera.
struct StadiumMesh {
    std::vector<Vertex> vertices;
    std::vector<SceneryChunk> chunks;
};

StadiumMesh buildStadium(const StadiumLayout& layout);

}  // namespace app
