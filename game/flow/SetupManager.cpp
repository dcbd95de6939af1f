/*
 * Holds the setup screen's choices and keeps the preview racer matching them. Choosing a slot
 * reads the racer id stored under its key; UpdatePreviewRacer then has to be called for the figure
 * to follow, as CyclePlayer and SetSelectedRacerId do not call it. The preview is made by loading
 * a whole racer, copying its record onto the standing one and destroying the loaded copy. Routines
 * spread the landing and the entry animation over later frames.
 */
#include "game/flow/SetupManager.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Selectable.h"
#include "game/core/PlayerAttributes.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"
#include "game/flow/SettingsManager.h"
#include "game/race/RaceManager.h"

namespace game {

// Indexed by slot, so the labels need the same order and count as
// RacerIds::CUSTOM_PLAYER_SLOT_KEYS.
const std::array<std::string, 11> SetupManager::playerButtonTexts{
    "Default",  "Custom 1", "Custom 2", "Custom 3", "Custom 4", "Custom 5",
    "Custom 6", "Custom 7", "Custom 8", "Custom 9", "Custom 10"};

void SetupManager::init() {
    opponentType = GetPreferredOpponentType();
    opponentCount = DEFAULT_OPPONENT_COUNT;
    setSelectedRaceEvent(RaceVocabulary::RACE_EVENT_100M, false);
    raceEvents = RaceVocabulary::GetAllRaceEventsArray();
    // On a fresh store upkeepStoreAtStartUp writes the slot keys, so init has to run after it to
    // find slot 0.
    const std::string& slot0 = RacerIds::CUSTOM_PLAYER_SLOT_KEYS.front();
    if (store->hasKey(slot0)) {
        SetSelectedRacerId(slot0);
        UpdatePreviewRacer();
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
    ToggleEditButton(currentPlayerType != RacerIds::CUSTOM_PLAYER_SLOT_KEYS.front());
}

void SetupManager::ToggleEditButton(bool active) {
    if (editButton != nullptr) {
        editButton->setActive(active);
    }
}

void SetupManager::SetSelectedRaceEventFromRaceManager() {
    setSelectedRaceEvent(gc->raceManager->raceEvent);
}

float SetupManager::GetOpponentDifficultySetting() const {
    return settings->GetOpponentDifficultySetting();
}

void SetupManager::UpdatePreviewRacer() {
    if (previewRacer == nullptr) {
        return;
    }
    engine::GameObject* loaded =
        selectedRacerId == NOT_IN_MEMORY
            ? nullptr
            : gc->loadRacer(selectedRacerId, RaceVocabulary::RACE_EVENT_60M, "Untagged", false,
                            false);
    previewLoaded_ = loaded != nullptr;
    if (loaded == nullptr) {
        // Nothing to show for an empty slot.
        showPreview(previewShown_);
        return;
    }
    // Out of the world at once: the loaded copy only lends its record.
    loaded->setActive(false);
    auto& att = *previewRacer->getComponent<PlayerAttributes>();
    // The record is copied first because the three FROM_THIS calls below work from the preview
    // racer's own record.
    att.copyAttributesFromOther(*loaded, "all");
    att.setClothing(PlayerAttributes::FROM_THIS, -1);
    att.setBodyProportions(PlayerAttributes::FROM_THIS, -1);
    att.setStats(PlayerAttributes::FROM_THIS, -1);
    scene().destroy(*loaded);
    showPreview(previewShown_);
    // Slots can change faster than a landing ends; stopping the old routine keeps two of them from
    // moving the racer at once.
    stopRoutine("land");
    startRoutine("land", land());
}

void SetupManager::showPreview(bool show) {
    previewShown_ = show;
    if (previewRacer != nullptr) {
        // The wish to show is kept apart from whether a racer loaded, so an empty slot hides the
        // figure and the next slot that loads brings it back.
        previewRacer->setActive(show && previewLoaded_);
    }
}

engine::Routine SetupManager::land() {
    // The landing: a short drop onto the spot, eased in as a fall is.
    float t = 0.0f;
    while (t < LANDING_SECONDS) {
        // The height goes with the square of the time left: 1.2 units at the start, 0.3 at half
        // time (1.2 * 0.5 * 0.5), nearing 0 at the end.
        const float left = 1.0f - t / LANDING_SECONDS;
        previewRacer->setPosition(previewSpot +
                                  engine::Vec3{0.0f, LANDING_DROP * left * left, 0.0f});
        co_await engine::nextFrame();
        t += scene().time().deltaTime();
    }
    // The loop's last step is still a little above the ground, so the exact spot is set once more.
    previewRacer->setPosition(previewSpot);
}

void SetupManager::EntryAnim() {
    stopRoutine("EntryAnim");
    startRoutine("EntryAnim", enterWhenActive());
}

engine::Routine SetupManager::enterWhenActive() {
    if (animator == nullptr) {
        co_return;
    }
    co_await engine::until([this] { return animator->gameObject().activeInHierarchy(); });
    animator->setTrigger("Enter");
}

void SetupManager::CyclePlayer(int places) {
    const int last = static_cast<int>(RacerIds::CUSTOM_PLAYER_SLOT_KEYS.size()) - 1;
    // A move past either end stops at the opposite end slot and carries nothing over: with last at
    // 10, index 9 moved by 3 gives 12 and becomes 0.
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

// Only the store changes here; opponentType, which the race setup reads, is set separately through
// SetOpponentType.
bool SetupManager::SavePreferredOpponentType(std::int32_t ot) {
    return writeKey(*store, keys::preferredOpponentType, ot);
}

// Nothing here watches opponentType, so this has to be called again after it changes.
void SetupButtonController::SetColor(const SetupManager& setup) {
    if (auto* selectable = gameObject().getComponent<engine::Selectable>()) {
        selectable->colors.normal = type == setup.opponentType ? selectedColor : unselectedColor;
    }
}

}  // namespace game
