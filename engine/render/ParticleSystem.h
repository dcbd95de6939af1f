#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {

/// An emitter of a named effect in the app's catalogue ("Rain", ...), around its object.
/// Plain state: the game plays and stops it, the app draws the effect while it plays.
class ParticleSystem : public Component {
  public:
    std::string effect;

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

  private:
    bool playing_ = false;
};

}  // namespace engine
