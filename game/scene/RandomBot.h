#pragma once

#include "engine/scene/Scene.h"

namespace game {

/// A new, inactive random bot under `backEndHolder`: a racer from the racer template tagged
/// "Bot (Back End)", with a random name, flag and id, no times, fresh paths of full capacity,
/// and random clothing, body, stats and arm swing drawn from the shared generator as it stands.
engine::GameObject& getRandomBot(engine::Scene& scene, engine::GameObject& backEndHolder);

}  // namespace game
