/*
 * Turns chest contacts at two trigger volumes into counted finishes. Both volumes ignore colliders
 * without the chest tag and find the racer by climbing the collider's parents. The checkpoint sets
 * isActive on the line when the player passes, and the line then reports the crossing to the race
 * manager. init() must run before each race, or the line would still be armed from the last one.
 */
#include "game/race/FinishLineController.h"

#include "engine/scene/GameObject.h"
#include "game/core/PlayerAttributes.h"
#include "game/race/RaceManager.h"

namespace game {

engine::GameObject* RacerOfCollider(const engine::Collider& collider) {
    for (engine::GameObject* o = &collider.gameObject(); o != nullptr; o = o->parent()) {
        if (o->getComponent<PlayerAttributes>() != nullptr) {
            return o;
        }
    }
    return nullptr;
}

void FinishLineController::init() {
    ToggleCollider(true);
    isActive = false;
    finishers = 0;
}

void FinishLineController::ToggleCollider(bool enabled) {
    if (bc != nullptr) {
        bc->setEnabled(enabled);
    }
}

void FinishLineController::onTriggerEnter(engine::Collider& other) {
    if (raceManager == nullptr || !other.gameObject().compareTag(RaceVocabulary::CHEST_TAG)) {
        return;
    }
    engine::GameObject* racer = RacerOfCollider(other);
    if (racer == nullptr) {
        return;
    }
    // Bots and ghosts need only the time, the player also the armed line. The limit itself does
    // not count: at exactly 5.0 s a crossing is ignored.
    const bool counts = raceManager->raceTime > RaceManager::MINIMUM_FINISH_RACE_TIME &&
                        (racer != raceManager->player || isActive);
    if (counts) {
        raceManager->addFinisher(*racer);
        ++finishers;
    }
}

void CheckpointController::onTriggerEnter(engine::Collider& other) {
    if (flc == nullptr || !other.gameObject().compareTag(RaceVocabulary::CHEST_TAG)) {
        return;
    }
    if (player != nullptr && RacerOfCollider(other) == player) {
        flc->isActive = true;
    }
}

}  // namespace game
