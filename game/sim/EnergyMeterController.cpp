/*
 * Tracks the energy level last shown and starts, then sizes, the sweat particles. sweatFlag
 * records that they were started, so they are played once until init stops them and clears it.
 */
#include "game/sim/EnergyMeterController.h"

#include "engine/scene/GameObject.h"

namespace game {

void EnergyMeterController::init() {
    sweatFlag = false;
    if (sweatParticles != nullptr) {
        sweatParticles->Stop();
    }
    energy = 100.0f;
    UIAlpha = 1.0f;
    if (UIImage != nullptr) {
        UIImage->gameObject().setLocalScale(engine::Vec3{1.0f});
        UIImage->color = engine::Color{0.0f, 1.0f, 0.0f, 1.0f};
    }
}

void EnergyMeterController::setUIImage(engine::Image* image) {
    UIImage = image;
    hasUIImage = image != nullptr;
}

void EnergyMeterController::adjustForEnergyLevel(float _energy) {
    energy = _energy;
    if (_energy >= SWEAT_THRESHOLD) {
        return;
    }
    if (!sweatFlag) {
        sweatFlag = true;
        if (sweatParticles != nullptr) {
            sweatParticles->Play();
        }
        return;
    }
    if (sweatParticles != nullptr) {
        // Reached from the second low reading on, as the first only starts the particles; energy
        // 25 gives a scale of 0.75.
        sweatParticles->gameObject().setLocalScale(engine::Vec3{1.0f - _energy / 100.0f});
    }
}

}  // namespace game
