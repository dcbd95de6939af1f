#pragma once

#include <array>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "game/core/RaceVocabulary.h"

namespace game {

/// Object names of the race interface, for tests and the scripted player (ui::pressButton).
namespace hud_names {
inline constexpr const char* RIGHT_LEG_BUTTON = "RightLegButton";
inline constexpr const char* LEFT_LEG_BUTTON = "LeftLegButton";
inline constexpr const char* CONTROLS_BUTTONS = "ControlsButtons";
inline constexpr const char* RESULTS_PANEL = "ResultsPanel";
inline constexpr const char* COUNTDOWN = "Countdown";
/// The event buttons are named this followed by the event's name ("EventButton_100m").
inline constexpr const char* EVENT_BUTTON_PREFIX = "EventButton_";
}  // namespace hud_names

/// The race interface as interface objects on one canvas: clock, speedometer, energy meter,
/// split panel, countdown caption, result sheet, the two leg buttons, the event choice and
/// the key help. Built in code; nothing here is wired to the race yet (PlayableRace does).
struct RaceHud {
    engine::GameObject* canvas = nullptr;
    engine::Text* eventTitle = nullptr;
    engine::Text* clockText = nullptr;
    engine::Text* speedText = nullptr;
    /// The energy meter's bar; its fill amount is the energy over 100.
    engine::Image* energyFill = nullptr;
    engine::GameObject* splitPanel = nullptr;
    engine::Text* splitText = nullptr;
    engine::GameObject* countdown = nullptr;
    engine::Text* countdownText = nullptr;
    engine::GameObject* resultsPanel = nullptr;
    engine::Text* resultsHeader = nullptr;
    engine::Text* resultsRecords = nullptr;
    engine::Text* resultsList = nullptr;
    engine::GameObject* controlsButtons = nullptr;
    engine::Button* rightLeg = nullptr;
    engine::Button* leftLeg = nullptr;
    /// By event id.
    std::array<engine::Button*, RaceVocabulary::TotalNumberOfRaceEvents> eventButtons{};
    engine::Text* keyHelp = nullptr;
    engine::Text* notice = nullptr;
    /// Covers the screen; a hurdle cleared or touched flashes it (transparent otherwise).
    engine::Image* hurdleFlash = nullptr;
};

/// The key help line shown under the race and in the README.
inline constexpr const char* KEY_HELP_TEXT =
    "Legs: <b>A</b> / <b>L</b> or <b>\xE2\x86\x90</b> / <b>\xE2\x86\x92</b>   Hurdle: hold "
    "<b>Space</b>\nEvent: <b>1</b>-<b>6</b>   <b>R</b> restart   <b>Esc</b> quit";

/// Builds the race interface into `scene`, results hidden.
RaceHud buildRaceHud(engine::Scene& scene);

}  // namespace game
