#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/core/PlayerAttributes.h"
#include "game/flow/HeadlessRace.h"

namespace game {

/// Makes an inactive "Ghost (Back End)" racer under `backEnd` from each of the settings'
/// ghost texts and appends it to `templates`. A text that does not decode, and every text past
/// HeadlessRaceSettings::MAX_GHOSTS, is skipped: its reason is logged and appended to `refused`.
void addGhostTemplates(engine::Scene& scene, engine::GameObject& backEnd,
                       const HeadlessRaceSettings& settings,
                       std::vector<engine::GameObject*>& templates,
                       std::vector<std::string>& refused);

/// The ghost text of a finisher's run: its record as it ran, with this run as its best of the
/// event, so that raced as a ghost it shows the time it ran.
std::string finisherGhostText(PlayerAttributes& finisher, RaceEvent raceEvent);

}  // namespace game
