#pragma once

#include <string>

#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/sim/StartingBlockController.h"

namespace game {

/// Makes `line` a line volume `width` world units across (along its local x): a trigger
/// standing on the ground, thin along the running direction. Returns its collider.
engine::BoxCollider& addLineVolume(engine::GameObject& line, float width);

/// A starting block named `name` with its pedals and rigid body, hidden until a race shows it.
StartingBlockController& makeStartingBlock(engine::Scene& scene, const std::string& name);

}  // namespace game
