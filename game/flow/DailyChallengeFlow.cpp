// The daily challenge's button and event, and the downloaded ghosts that start-up and a new
// iteration throw away.
#include "engine/log/Log.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"

namespace game {

void GlobalController::OnButtonPressStartDailyChallenge() {
    if (acceptButtonPress()) {
        services->StartDailyChallenge();
    }
}

RaceEvent GlobalController::GetDailyChallengeRaceEvent(std::int32_t iteration) {
    return RaceVocabulary::GetRaceEventFromRandomSeed(iteration);
}

// Forgets one event's downloaded racers and marks the event as needing new ones. Returns false if
// any store operation failed.
bool GlobalController::ClearOnlineGhostMemory(RaceEvent raceEvent) {
    const TextKey listKey = keys::savedRacerIdsOfEvent(raceEvent);
    const std::vector<std::string> ids = RacerIds::splitList(readKey(*store, listKey));
    // The ids are read before this delete and the racers removed after it. With the list gone, the
    // search below finds an id only where something else still names it. A refusal stops here with
    // the racers' records untouched.
    if (!store->deleteKey(listKey.name)) {
        engine::log("ERROR: ClearOnlineGhostMemory(): the store refused \"" + listKey.name + "\"");
        return false;
    }
    bool ok = true;
    for (const std::string& id : ids) {
        if (id.empty()) {
            continue;
        }
        std::erase(savedRacerIDs, id);
        // The delete stands before ok, so an earlier failure does not skip it.
        ok = store->deleteKey(keys::racerPaths(id, raceEvent).name) && ok;
        // The racer itself only when no other list still names it.
        bool listed = RacerIds::listContains(readKey(*store, keys::playableRacerIds), id);
        // A racer listed for two events loses only this event's path now; its data goes when the
        // second list is cleared, unless the playable list names it.
        for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
            listed = listed ||
                     RacerIds::listContains(readKey(*store, keys::savedRacerIdsOfEvent(e)), id);
        }
        if (!listed) {
            ok = store->deleteKey(keys::racerData(id).name) && ok;
        }
        // Tested for every id, even one still listed elsewhere, because its path for this event is
        // gone.
        if (readKey(*store, keys::chosenOnlineRacerDailyChallenge) == id) {
            ok = store->deleteKey(keys::chosenOnlineRacerDailyChallenge.name) && ok;
        }
    }
    ok = store->deleteKey(keys::chosenOnlineRacer(raceEvent).name) && ok;
    return writeKey(*store, keys::newGhostsNeeded(raceEvent), 1) && ok;
}

bool GlobalController::ClearOnlineGhostMemory() {
    bool ok = true;
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        // One event's failure is remembered but does not keep the others from being cleared.
        ok = ClearOnlineGhostMemory(e) && ok;
    }
    return writeKey(*store, keys::newGhostsNeededDailyChallenge, 1) && ok;
}

void GlobalController::ClearFoundGhostMemory(RaceEvent raceEvent) {
    static_cast<void>(writeKey(*store, keys::foundOnlineRacers(raceEvent), ""));
}

}  // namespace game
