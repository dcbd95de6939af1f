#pragma once

#include "engine/scene/Component.h"

namespace game {

/// Shows a racer's energy (stamina). Holds the level last shown.
class EnergyMeterController : public engine::Component {
  public:
    float energy = 100.0f;

    /// Shows a new energy level, 0 to 100.
    void adjustForEnergyLevel(float _energy) { energy = _energy; }
};

}  // namespace game
