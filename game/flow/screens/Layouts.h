#pragma once

#include "engine/scene/Scene.h"
#include "game/flow/screens/Screens.h"

/// The builders of the single screens and windows, each into `parent` (the screens' canvas),
/// hidden.
namespace game::layouts {

RaceScreenWidgets buildRaceScreen(engine::Scene& scene, engine::GameObject& parent);
CountdownScreenWidgets buildCountdownScreen(engine::Scene& scene, engine::GameObject& parent);
FinishScreenWidgets buildFinishScreen(engine::Scene& scene, engine::GameObject& parent);
SetupScreenWidgets buildSetupScreen(engine::Scene& scene, engine::GameObject& parent);
LeaderboardScreenWidgets buildLeaderboardScreen(engine::Scene& scene, engine::GameObject& parent);
NameWindowWidgets buildNameWindow(engine::Scene& scene, engine::GameObject& parent);
/// The leg buttons; shown by Controls.
ControlsWidgets buildControls(engine::Scene& scene, engine::GameObject& parent);
SettingsWindowWidgets buildSettingsWindow(engine::Scene& scene, engine::GameObject& parent);
MessageWindowWidgets buildTipsWindow(engine::Scene& scene, engine::GameObject& parent);
MessageWindowWidgets buildUnlockWindow(engine::Scene& scene, engine::GameObject& parent);
MessageWindowWidgets buildWelcomeWindow(engine::Scene& scene, engine::GameObject& parent);
MessageWindowWidgets buildHelpWindow(engine::Scene& scene, engine::GameObject& parent);
CreditsWindowWidgets buildCreditsWindow(engine::Scene& scene, engine::GameObject& parent);
NotificationBlipWidgets buildNotificationBlip(engine::Scene& scene, engine::GameObject& parent);

}  // namespace game::layouts
