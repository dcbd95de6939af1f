#pragma once

#include "engine/scene/Component.h"
#include "game/core/PlayerAttributes.h"

namespace game {

class OrientationController;
class PlayerAnimationV2;

/// Records a live racer's inputs and motion, one entry per tick, into its record's paths,
/// so that the race can be replayed and kept as a ghost.
class TimerController : public engine::Component {
  public:
    PlayerAttributes* attributes = nullptr;
    PlayerAnimationV2* animation = nullptr;
    OrientationController* oc = nullptr;

    /// Writes the tick's inputs, horizontal and vertical speed, height and z. A tick at or
    /// past the paths' capacity is not recorded.
    void recordInput(int tick);

    /// Two decimals: × 100 in single precision, nearest integer with ties to even, ÷ 100.
    static float RoundDecimal2Places(float value);
};

}  // namespace game
