/*
 * Copies game state into the widgets of the active screens on every update, and changes neither
 * the race, the setup nor the key bindings. Because the values are read afresh each time, a new
 * best or a remapped key appears without anyone announcing it. Screens are tested one by one,
 * since the leg controls are active together with the countdown or the race screen. Nothing is
 * done while the scene isn't shown.
 */
#include "game/flow/ScreenPresenter.h"

#include "engine/input/KeyNames.h"
#include "engine/scene/Scene.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/SetupManager.h"
#include "game/flow/screens/Widgets.h"
#include "game/race/CountdownController.h"
#include "game/race/RaceManager.h"
#include "game/race/ResultText.h"
#include "game/race/UserRecords.h"

namespace game {
namespace {

constexpr float kFullEnergy = 100.0f;

}  // namespace

void ScreenPresenter::update() {
    if (!scene().shown()) {
        return;
    }
    const ScreenSet& screens = gc->screens;
    if (screens.SetupScreen->activeSelf()) {
        showSetup(screens.setup);
    }
    if (screens.CountdownScreen->activeSelf()) {
        // Every state other than MARKS reads "Set".
        screens.countdown.caption->text =
            countdown->state == CountdownController::MARKS ? "On your marks" : "Set";
    }
    if (screens.controls.root->activeSelf()) {
        showLegKeys(screens.controls);
    }
    // Without a player's energy component the bar keeps its last fill. An energy of 40 fills it to
    // 0.4.
    if (screens.RaceScreen->activeSelf() && raceManager->playerEmc != nullptr) {
        screens.race.energyFill->setFillAmount(raceManager->playerEmc->energy / kFullEnergy);
    }
}

void ScreenPresenter::showSetup(const SetupScreenWidgets& setup) {
    const UserRecords records(*store);
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        const float best = records.getUserRecordTime(e);
        // The event's number is the index, so the widgets must be in the order of the RaceEvent
        // values.
        setup.eventBests[static_cast<std::size_t>(e)]->text =
            best == UserRecords::DEFAULT_RECORD_TIME ? NO_BEST
                                                     : "best " + formatTwoDecimals(best) + " s";
    }
    const auto slot = static_cast<std::size_t>(setupManager->currentPlayerKeyIndex);
    setup.slotLabel->text = SetupManager::playerButtonTexts[slot];
    setup.racerName->text = readKey(*store, keys::displayName);
    for (engine::Button* button : setup.opponentButtons) {
        // Repeated each time so that the buttons' colours follow the current opponent choice.
        button->gameObject().getComponent<SetupButtonController>()->SetColor(*setupManager);
    }
}

void ScreenPresenter::showLegKeys(const ControlsWidgets& controls) {
    const KeyBindings& keys = gc->keyBindings;
    // The trailing bytes are a right arrow in UTF-8.
    widgets::captionOf(*controls.right).text =
        "RIGHT\n<size=36>" + std::string(engine::keyName(keys.key(KeyBindings::RightLeg))) +
        "  \xE2\x86\x92</size>";
    widgets::captionOf(*controls.left).text =
        "LEFT\n<size=36>" + std::string(engine::keyName(keys.key(KeyBindings::LeftLeg))) +
        "  \xE2\x86\x90</size>";
}

}  // namespace game
