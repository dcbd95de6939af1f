#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace game {

/// A racer's energy (stamina) as it shows: the level last shown, and the sweat that starts
/// once the racer tires (below SWEAT_THRESHOLD) and grows as the energy falls.
class EnergyMeterController : public engine::Component {
  public:
    /// Below this energy the racer sweats.
    static constexpr float SWEAT_THRESHOLD = 40.0f;

    float energy = 100.0f;
    /// The race screen's energy image (the player's meter only); may be null.
    engine::Image* UIImage = nullptr;
    bool hasUIImage = false;
    float UIAlpha = 1.0f;
    /// The racer's sweat; may be null.
    engine::ParticleSystem* sweatParticles = nullptr;
    bool sweatFlag = false;

    /// Full energy, no sweat; the image (if any) at full size in green.
    void init();
    void start() override { init(); }
    /// Attaches the race screen's energy image.
    void setUIImage(engine::Image* image);
    /// Shows a new energy level, 0 to 100: below the threshold the sweat starts, then grows
    /// to the size 1 − energy / 100.
    void adjustForEnergyLevel(float _energy);
};

}  // namespace game
