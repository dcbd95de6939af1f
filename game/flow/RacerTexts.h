#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "game/core/DecodeResult.h"
#include "game/core/RaceVocabulary.h"

namespace game {

/// Fills the record of a freshly made racer object from a racer data string and a path data
/// string (a stored racer, or both halves of another player's ghost text), then applies the
/// values to its body: clothing, body proportions, stats and arm swing. `replacementId`, when
/// given, becomes the id. On refusal the record and the body are left as they were.
DecodeStatus applyRacerTexts(engine::GameObject& racer, std::string_view racerData,
                             std::string_view pathData, RaceEvent raceEvent,
                             std::optional<std::string_view> replacementId);

}  // namespace game
