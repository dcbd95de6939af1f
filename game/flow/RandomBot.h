#pragma once

#include <functional>
#include <string>

#include "engine/scene/Scene.h"

namespace game {

/// Makes a racer object from the racer template.
using RacerFactory = std::function<engine::GameObject&(engine::Scene&, const std::string& name,
                                                       const std::string& tag)>;

/// A new, inactive random bot under `backEndHolder`: a racer from `factory` tagged
/// "Bot (Back End)", with a random name, flag and id, no times, fresh paths of full capacity,
/// and random clothing, body, stats and arm swing drawn from the shared generator as it stands.
engine::GameObject& makeRandomBot(engine::Scene& scene, engine::GameObject& backEndHolder,
                                  const RacerFactory& factory);

}  // namespace game
