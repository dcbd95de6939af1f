#pragma once

#include <cstdint>

#include "game/core/PlayerAttributes.h"

namespace game {

/// Gives a newly made racer the daily challenge's body, clothing and stats for `iteration`
/// (random settings seeded with it) and the default arm swing: the same racer on every
/// installation, and the one the service races a daily run with. The racer must be new: the
/// random body reads the template's leg scale.
void applyDailyChallengeRacer(PlayerAttributes& racer, std::int32_t iteration);

}  // namespace game
