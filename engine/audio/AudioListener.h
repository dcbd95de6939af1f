#pragma once

#include <algorithm>
#include <cmath>

#include "engine/scene/Component.h"

namespace engine {

/// Where the game hears from (one per scene, usually on the camera) and the master volume
/// that the mixer applies over every source. Plain state.
class AudioListener : public Component {
  public:
    float masterVolume() const { return masterVolume_; }
    /// Sets the master volume, clamped to [0, 1].
    void setMasterVolume(float volume) {
        masterVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    }
    /// All sound held (the app pauses its mixer while this is set).
    bool paused = false;

  private:
    float masterVolume_ = 1.0f;
};

}  // namespace engine
