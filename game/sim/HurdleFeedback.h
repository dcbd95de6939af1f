#pragma once

#include "engine/ui/Color.h"

namespace game {

/// What the hurdle parts need of the main controller: its hurdle screen flash and its sound
/// player. The hurdle manager hands it to every racer of a race.
class HurdleFeedback {
  public:
    /// The sound id of the short cheer (the audio controller's index).
    static constexpr int QUICK_CHEER = 7;

    virtual ~HurdleFeedback() = default;
    /// Flashes the screen in `colour` at `strength` (0 to 1) as opacity.
    virtual void ScreenFlashHurdle(const engine::Color& colour, float strength) = 0;
    /// Plays a sound by id at once.
    virtual void PlaySound(int soundId) = 0;
};

}  // namespace game
