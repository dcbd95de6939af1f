#pragma once

#include "engine/scene/Component.h"

namespace game {

class PlayerAnimationV2;
class RacerAudio;

/// The racer's sound cues, as its animation's events would call them: a footfall at every
/// strike of a foot on the track while running, a breath every second stride (louder as the
/// racer tires) and the rush of the wind once the launch is over. A race nobody watches (a
/// scene not shown) is not heard either.
class RacerSoundCues : public engine::Component {
  public:
    /// Strikes between two breaths.
    static constexpr int STRIKES_PER_BREATH = 4;
    /// A footfall's level, and a breath's when fresh and when spent.
    static constexpr float FOOTFALL_LEVEL = 0.8f;
    static constexpr float BREATH_LEVEL_FRESH = 0.25f;
    static constexpr float BREATH_LEVEL_SPENT = 0.9f;
    static constexpr float WIND_LEVEL = 0.5f;

    const PlayerAnimationV2* anim = nullptr;
    RacerAudio* audio = nullptr;

    void update() override;

  private:
    bool contact_[2]{true, true};
    int strikes_ = 0;
    bool windHeard_ = false;
};

}  // namespace game
