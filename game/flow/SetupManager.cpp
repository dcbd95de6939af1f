#include "game/flow/SetupManager.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"

namespace game {

const std::array<std::string, 11> SetupManager::playerButtonTexts{
    "Default",  "Custom 1", "Custom 2", "Custom 3", "Custom 4", "Custom 5",
    "Custom 6", "Custom 7", "Custom 8", "Custom 9", "Custom 10"};

void SetupManager::init() {
    opponentType = GetPreferredOpponentType();
    opponentCount = DEFAULT_OPPONENT_COUNT;
    setSelectedRaceEvent(RaceVocabulary::RACE_EVENT_100M, false);
    raceEvents = RaceVocabulary::GetAllRaceEventsArray();
    const std::string& slot0 = RacerIds::CUSTOM_PLAYER_SLOT_KEYS.front();
    if (store->hasKey(slot0)) {
        SetSelectedRacerId(slot0);
    }
}

void SetupManager::setSelectedRaceEvent(RaceEvent raceEvent, bool setCamera) {
    selectedRaceEvent = raceEvent;
    if (setCamera && camera != nullptr && RaceVocabulary::IsRaceEvent(raceEvent)) {
        camera->setCameraFocusOnStart();
    }
}

void SetupManager::SetSelectedRacerId(const std::string& slotKey) {
    selectedRacerId =
        store->hasKey(slotKey) ? readKey(*store, TextKey{slotKey, ""}) : std::string(NOT_IN_MEMORY);
    currentPlayerType = slotKey;
    ToggleEditButton();
}

void SetupManager::ToggleEditButton() {
    if (editButton != nullptr) {
        editButton->setActive(currentPlayerType != RacerIds::CUSTOM_PLAYER_SLOT_KEYS.front());
    }
}

void SetupManager::CyclePlayer(int places) {
    const int last = static_cast<int>(RacerIds::CUSTOM_PLAYER_SLOT_KEYS.size()) - 1;
    currentPlayerKeyIndex += places;
    if (currentPlayerKeyIndex < 0) {
        currentPlayerKeyIndex = last;
    } else if (currentPlayerKeyIndex > last) {
        currentPlayerKeyIndex = 0;
    }
    const auto index = static_cast<std::size_t>(currentPlayerKeyIndex);
    SetSelectedRacerId(RacerIds::CUSTOM_PLAYER_SLOT_KEYS[index]);
    if (playerButtonText != nullptr) {
        playerButtonText->text = playerButtonTexts[index];
    }
}

std::int32_t SetupManager::GetPreferredOpponentType() const {
    return readKey(*store, keys::preferredOpponentType);
}

bool SetupManager::SavePreferredOpponentType(std::int32_t ot) {
    return writeKey(*store, keys::preferredOpponentType, ot);
}

void SetupButtonController::SetColor(const SetupManager& setup) {
    if (auto* selectable = gameObject().getComponent<engine::Selectable>()) {
        selectable->colors.normal = type == setup.opponentType ? selectedColor : unselectedColor;
    }
}

}  // namespace game
