#pragma once

#include "engine/scene/Scene.h"
#include "game/flow/screens/Screens.h"

/// The builders of the single screens, each into `parent` (the screens' canvas), hidden.
namespace game::layouts {

RaceScreenWidgets buildRaceScreen(engine::Scene& scene, engine::GameObject& parent);
CountdownScreenWidgets buildCountdownScreen(engine::Scene& scene, engine::GameObject& parent);
FinishScreenWidgets buildFinishScreen(engine::Scene& scene, engine::GameObject& parent);
SetupScreenWidgets buildSetupScreen(engine::Scene& scene, engine::GameObject& parent);
LeaderboardScreenWidgets buildLeaderboardScreen(engine::Scene& scene, engine::GameObject& parent);
NameWindowWidgets buildNameWindow(engine::Scene& scene, engine::GameObject& parent);
/// The leg buttons; shown by Controls.
ControlsWidgets buildControls(engine::Scene& scene, engine::GameObject& parent);

}  // namespace game::layouts
