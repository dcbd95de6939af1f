/*
 * Creates, stores and loads the player's own racers, with a separate recording for each race
 * event. The id in PlayerAttributes selects the record a save goes to, so methods here set it just
 * before saving. A default racer is copied into the custom slots, the selected slot is later
 * loaded into racers_backEnd for a race, and the finished run is saved as the player's ghost.
 * Changes of look are written back to the recordings of the vanilla events.
 */
#include <array>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"
#include "game/flow/SetupManager.h"
#include "game/race/RaceManager.h"
#include "game/race/UserRecords.h"

namespace game {
namespace {

constexpr std::array<std::string_view, 1> kPlayableList{GlobalController::PLAYABLE_RACER_MEMORY};

}  // namespace

// A manually linked id wins over the login id whenever its key exists. With neither a store nor
// services the result is empty.
std::string GlobalController::accountId() const {
    if (store != nullptr && store->hasKey(keys::manuallyLinkedId.name)) {
        return readKey(*store, keys::manuallyLinkedId);
    }
    return services != nullptr ? services->loginId() : std::string();
}

// Saves under the id the racer has now, so set it first. The first failure stops the loop, and
// events saved before it stay saved.
bool GlobalController::saveForEvents(engine::GameObject& racer, std::span<const RaceEvent> events) {
    for (RaceEvent e : events) {
        if (!saveRacer(racer, e, kPlayableList, false, false, "", false)) {
            return false;
        }
    }
    return true;
}

// Returns an inactive racer that is not yet stored; InitializeCustomRacers() can write it to the
// slots.
engine::GameObject& GlobalController::CreateDefaultRacer() {
    engine::GameObject& racer =
        racerFactory(scene(), "Player", std::string(RaceVocabulary::PLAYER_TAG));
    racer.tag = std::string(RaceVocabulary::PLAYER_TAG);
    racer.setActive(false);
    auto& att = *racer.getComponent<PlayerAttributes>();
    // The id before the kit: the flag's kit reseeds the shared generator, so digits drawn
    // after it would repeat from one default racer to the next.
    att.id = RacerIds::baseId(accountId());
    // The flag first: the default colours are taken from it.
    att.flagNumber = services != nullptr ? services->GetFlagNumber() : 0;
    att.setBodyProportions(PlayerAttributes::DEFAULT, -1);
    att.setClothing(PlayerAttributes::DEFAULT, -1);
    att.setStats(PlayerAttributes::DEFAULT, -1);
    att.setAnimations(PlayerAttributes::DEFAULT, -1);
    att.pathLength = 0;
    att.setPaths(PlayerAttributes::DEFAULT_PATH_LENGTH);
    att.finishTime = -1.0f;
    // One entry for each event, so that code indexing by event stays in range; -1 means no time
    // yet.
    att.personalBests.assign(RaceVocabulary::TotalNumberOfRaceEvents, -1.0f);
    att.racerName = services != nullptr ? services->displayName() : std::string();
    return racer;
}

// Changes the template's id and does not put it back: afterwards it holds the id of the last slot
// tried. A caller that needs the base id must keep a copy.
bool GlobalController::InitializeCustomRacers(engine::GameObject& racerTemplate,
                                              std::span<const RaceEvent> raceEventsToSaveFor) {
    auto* att = racerTemplate.getComponent<PlayerAttributes>();
    if (att == nullptr || store == nullptr) {
        engine::log("ERROR: InitializeCustomRacers(): no racer record or no store");
        return false;
    }
    // Copied because the loop overwrites att->id; each slot's id must grow from the base and not
    // from the slot before.
    const std::string base = att->id;
    for (const std::string& slotKey : RacerIds::CUSTOM_PLAYER_SLOT_KEYS) {
        att->id = RacerIds::slotRacerId(base, slotKey);
        // The racer before the slot names it: a slot never points at a missing racer.
        if (!saveForEvents(racerTemplate, raceEventsToSaveFor) ||
            !writeKey(*store, TextKey{slotKey, ""}, att->id)) {
            engine::log("ERROR: InitializeCustomRacers(): stopped at " + slotKey);
            return false;
        }
    }
    return true;
}

// Stores the race's player as a ghost, which addOwnGhost() later looks for under the same id.
bool GlobalController::savePlayer(bool sendToLeaderboard, bool saveDailyChallenge) {
    if (raceManager->player == nullptr) {
        engine::log("ERROR: savePlayer(): the race has no player");
        return false;
    }
    engine::GameObject& player = *raceManager->player;
    auto* att = player.getComponent<PlayerAttributes>();
    if (att == nullptr) {
        engine::log("ERROR: savePlayer(): the player has no racer record");
        return false;
    }
    const RaceEvent event = selectedRaceEvent();
    const std::string ownId = att->id;
    // The ghost id is borrowed for the save only; a daily challenge run is saved under the racer's
    // own id.
    if (!saveDailyChallenge) {
        att->id = RacerIds::playerGhostId(readKey(*store, keys::customRacerSlot(0)), event);
    }
    const bool saved =
        saveRacer(player, event, kPlayableList, sendToLeaderboard, false, "", saveDailyChallenge);
    // Restored before the result is returned, so a failed save does not leave the player with the
    // ghost's id.
    att->id = ownId;
    return saved;
}

// Returns null when neither the event's recording nor the 60M one can be loaded, or when the copy
// fails; racers_backEnd is then untouched.
engine::GameObject* GlobalController::loadSelectedPlayer() {
    const std::string id = setupManager->selectedRacerId;
    const RaceEvent event = selectedRaceEvent();
    const std::string_view tag = RaceVocabulary::PLAYER_BACK_END_TAG;
    engine::GameObject* racer = loadRacer(id, event, tag, false, false);
    if (racer == nullptr) {
        // No recording for this event yet: the event-0 one stands in for it.
        engine::GameObject* first =
            loadRacer(id, RaceVocabulary::RACE_EVENT_60M, tag, false, false);
        if (first == nullptr) {
            return nullptr;
        }
        const std::array<RaceEvent, 1> selected{event};
        const bool copied = saveForEvents(*first, selected);
        scene().destroy(*first);
        if (!copied) {
            return nullptr;
        }
        racer = loadRacer(id, event, tag, false, false);
        if (racer == nullptr) {
            return nullptr;
        }
    }
    auto& att = *racer->getComponent<PlayerAttributes>();
    att.personalBests[static_cast<std::size_t>(event)] =
        UserRecords(*store).getUserRecordTime(event);
    // Nothing is saved after this, so the stored record keeps its full id.
    att.id = std::string(RacerIds::BareId(att.id));
    att.setPaths(PlayerAttributes::DEFAULT_PATH_LENGTH);
    racer->setActive(false);
    racer->setParent(racersBackEndHolder);
    // The player takes one entry of racers_backEnd, which is why the limits in LoadOpponents()
    // allow one more than the opponents.
    racers_backEnd.push_back(racer);
    return racer;
}

// Each event has its own recording, so the new look is written into each in turn. A failure part
// way leaves the earlier events changed and the later ones as they were.
bool GlobalController::SavePlayerCustomizations() {
    engine::GameObject* preview = previewRacer_creation;
    const auto* look = preview != nullptr ? preview->getComponent<PlayerAttributes>() : nullptr;
    if (look == nullptr) {
        engine::log("ERROR: SavePlayerCustomizations(): no preview racer");
        return false;
    }
    const std::string id = setupManager->selectedRacerId;
    for (RaceEvent e : RaceVocabulary::GetVanillaRaceEventsArray()) {
        engine::GameObject* racer =
            loadRacer(id, e, RaceVocabulary::PLAYER_BACK_END_TAG, false, false);
        if (racer == nullptr) {
            return false;
        }
        auto& att = *racer->getComponent<PlayerAttributes>();
        // Only these groups come from the preview; paths and best times are not asked for, as they
        // belong to the event's recording.
        for (std::string_view group : {"clothing", "body proportions", "stats"}) {
            att.copyAttributesFromOther(*look, group);
        }
        const std::array<RaceEvent, 1> one{e};
        const bool saved = saveForEvents(*racer, one);
        // Destroyed before the result is checked, so a failed save leaves no object in the scene.
        scene().destroy(*racer);
        if (!saved) {
            return false;
        }
    }
    return true;
}

}  // namespace game
