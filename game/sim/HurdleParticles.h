#pragma once

#include "engine/scene/Component.h"

namespace game {

/// The burst of splinters a touched hurdle throws. Plain state: the game plays it, the app
/// draws a burst each time `plays` grows.
class HurdleParticles : public engine::Component {
  public:
    /// How often the burst has been played.
    int plays = 0;

    void Play() { ++plays; }
};

}  // namespace game
