#pragma once

#include "engine/scene/Scene.h"
#include "game/scene/Stadium.h"

namespace engine {
class PreferenceStore;
}

namespace game {

class HurdleManager;
class RaceManager;

/// What every race scene stands on, played or headless: the stadium, the race manager wired
/// to it, to the racer template and to the finish stand-in, and the hurdle manager with the
/// two hurdle sets laid along the stadium's lanes.
struct RaceGround {
    Stadium track;
    RaceManager* rm = nullptr;
    /// Its feedback (the main controller's flash and sound) is the caller's to set.
    HurdleManager* hurdles = nullptr;
};

/// Builds the race ground into `scene`; `store` holds the user's records and outlives it.
RaceGround buildRaceGround(engine::Scene& scene, engine::PreferenceStore& store);

}  // namespace game
