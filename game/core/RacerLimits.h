#pragma once

#include "game/core/DecodeResult.h"
#include "game/core/RacerFields.h"

namespace game {

/// Relative difference a value read from a racer data string may show against what the
/// record's formulas give: the text keeps 7 significant digits, so a value and the figures
/// derived from it each carry up to half a unit in the 7th digit.
inline constexpr float kRacerTextTolerance = 1e-5f;

/// Whether the game can make a racer with these stats, body and arm swing: the body's free
/// values (torso, neck width, leg scale; feet from an earlier leg scale) lie in the ranges the
/// random body draws from (the default body among them) and every other body figure follows
/// from them; the stats are the ones setStats gives that body and a cruise factor in its
/// range; the lead leg is 0 or 1 and each arm's extend factor is 2 − its flex factor, the
/// flex in its range. A refusal names the first value out of place. Looks at nothing else:
/// name, flag, bests, clothing and the derived height and weight change no run.
DecodeStatus checkRacerCanBeMade(const RacerFields& racer);

}  // namespace game
