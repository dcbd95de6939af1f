// The way into and out of the character creator.
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/TaskIds.h"
#include "game/flow/GlobalController.h"
#include "game/flow/SetupManager.h"
#include "game/race/RaceManager.h"

namespace game {

// Prepares the preview racer before the screen transition starts. Without a preview racer or
// colour picker, their steps are skipped and the screen still opens.
void GlobalController::goCharacterCreatorScreen() {
    auto* preview = previewRacer_creation != nullptr
                        ? previewRacer_creation->getComponent<PlayerAttributes>()
                        : nullptr;
    if (preview != nullptr) {
        // Runs first as a base: a selected racer's proportions replace these below, and they
        // remain if that racer cannot be loaded.
        preview->setBodyProportions(PlayerAttributes::DEFAULT, -1);
    }
    if (colorPicker != nullptr) {
        colorPicker->HideCustomizationOptions();
    }
    if (preview != nullptr) {
        if (setupManager->selectedRacerId != SetupManager::NOT_IN_MEMORY) {
            SetPreviewRacerFromPlayer(setupManager->selectedRacerId);
        } else {
            preview->flagNumber = GetFlagNumber();
            preview->setClothing(PlayerAttributes::DEFAULT, -1);
        }
    }
    startRoutine("screenTransition", screenTransition(CHARACTER_CREATOR_SCREEN, false));
    SetCurrentScreen("characterCreator");
}

// Loads the racer as a temporary object, copies its attributes to the preview and then destroys
// it, so the preview object itself is never replaced.
void GlobalController::SetPreviewRacerFromPlayer(const std::string& racerId) {
    auto* preview = previewRacer_creation != nullptr
                        ? previewRacer_creation->getComponent<PlayerAttributes>()
                        : nullptr;
    engine::GameObject* loaded = loadRacer(racerId, RaceVocabulary::RACE_EVENT_60M,
                                           RaceVocabulary::PLAYER_BACK_END_TAG, false, false);
    if (preview == nullptr || loaded == nullptr) {
        engine::log("ERROR: SetPreviewRacerFromPlayer(): " + racerId + " cannot be shown");
        return;
    }
    // The copy must come before the two FROM_THIS calls, which are given no other racer and so
    // work from the preview's own attributes.
    preview->copyAttributesFromOther(*loaded, "all");
    preview->setBodyProportions(PlayerAttributes::FROM_THIS, -1);
    preview->setClothing(PlayerAttributes::FROM_THIS, -1);
    if (colorPicker != nullptr) {
        colorPicker->previewLand();
    }
    // Comes last because the copy above reads from this object.
    scene().destroy(*loaded);
}

void GlobalController::goScreenAfterCharacterCreation() {
    if (hasInitialSetup) {
        goSetupScreen();
        return;
    }
    // The game's very first run: the first race follows the creator directly.
    clearRacersFromScene();
    // Counts are reset and both load tasks added before the race is started, so the selected
    // player and the opponents are already requested when startRaceAsLive runs.
    raceManager->resetCounts();
    addTask(TaskIds::LOAD_SELECTED_PLAYER);
    addTask(TaskIds::LOAD_OPPONENTS);
    startRaceAsLive(true);
}

}  // namespace game
