#include "game/flow/UnlockManager.h"

#include "engine/log/Log.h"
#include "game/flow/KeyCatalogue.h"

namespace game {

bool UnlockManager::*UnlockManager::flagOf(RaceEvent raceEvent) {
    switch (raceEvent) {
        case RaceVocabulary::RACE_EVENT_60M:
            return &UnlockManager::unlocked_60m;
        case RaceVocabulary::RACE_EVENT_200M:
            return &UnlockManager::unlocked_200m;
        case RaceVocabulary::RACE_EVENT_400M:
            return &UnlockManager::unlocked_400m;
        case RaceVocabulary::RACE_EVENT_110MH:
            return &UnlockManager::unlocked_110mH;
        case RaceVocabulary::RACE_EVENT_400MH:
            return &UnlockManager::unlocked_400mH;
        default:
            return nullptr;
    }
}

bool UnlockManager::isUnlocked(RaceEvent raceEvent) const {
    bool UnlockManager::*flag = flagOf(raceEvent);
    return flag == nullptr || this->*flag;
}

void UnlockManager::bindWindow() {
    window.close->onClick.addListener([this] { hide(); });
}

void UnlockManager::init() {
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        bool UnlockManager::*flag = flagOf(e);
        if (flag == nullptr) {
            continue;
        }
        this->*flag = true;
        if (readKey(*store, keys::unlockedEvent(e)) != 1) {
            eventButtons[static_cast<std::size_t>(e)]->interactable = false;
            this->*flag = false;
        }
    }
}

void UnlockManager::unlockEvent(RaceEvent raceEvent) {
    bool UnlockManager::*flag = flagOf(raceEvent);
    if (flag == nullptr) {
        return;
    }
    eventButtons[static_cast<std::size_t>(raceEvent)]->interactable = true;
    this->*flag = true;
    if (!writeKey(*store, keys::unlockedEvent(raceEvent), 1)) {
        engine::log("ERROR: unlockEvent(): the unlock was not stored");
    }
}

void UnlockManager::showLocked(RaceEvent raceEvent) {
    window.text->text = "The " + RaceVocabulary::RaceEventToStringFancy(raceEvent) + LOCKED_TEXT;
    show();
}

void UnlockManager::show() {
    window.root->setActive(true);
}

void UnlockManager::hide() {
    window.root->setActive(false);
}

}  // namespace game
