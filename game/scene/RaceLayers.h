#pragma once

#include "engine/scene/Scene.h"

namespace game {

/// Names of the physics layers of a race's racers and lines.
inline constexpr const char* kRacerLayerName = "Racer";
inline constexpr const char* kChestLayerName = "RacerChest";
inline constexpr const char* kLineLayerName = "RaceLine";

/// The layers, set up in the scene's world: racers (their feet and chests) pass through each
/// other, and the line volumes (finish, checkpoint, splits) meet the chests alone, the one
/// collider of a racer that they count.
struct RaceLayers {
    int racer = 0;
    int chest = 0;
    int line = 0;
};
RaceLayers raceLayers(engine::Scene& scene);

}  // namespace game
