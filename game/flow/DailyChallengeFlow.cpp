// The daily challenge: its button, its start and the downloaded ghosts it throws away.
#include "engine/log/Log.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"
#include "game/flow/SetupManager.h"
#include "game/race/RaceManager.h"
#include "game/race/UserRecords.h"

namespace game {

void GlobalController::OnButtonPressStartDailyChallenge() {
    if (acceptButtonPress()) {
        StartDailyChallenge();
    }
}

void GlobalController::StartDailyChallenge() {
    startRoutine("_StartDailyChallenge", _StartDailyChallenge());
}

RaceEvent GlobalController::GetDailyChallengeRaceEvent(std::int32_t iteration) {
    return RaceVocabulary::GetRaceEventFromRandomSeed(iteration);
}

engine::Routine GlobalController::_StartDailyChallenge() {
    services->UpdateDailyChallengeInfo();
    FlowServices* online = services;
    if (!online->dailyChallengeInfoSucceeded() && !online->dailyChallengeInfoFailed()) {
        co_await engine::until([online] {
            return online->dailyChallengeInfoSucceeded() || online->dailyChallengeInfoFailed();
        });
    }
    if (!online->dailyChallengeInfoSucceeded()) {
        engine::log(
            "Couldn't start daily challenge because iteration title data couldn't be loaded...");
        co_return;
    }
    const std::int32_t iteration = online->dailyChallengeIteration();
    if (iteration != online->lastParticipatedIteration()) {
        // The daily best belongs to its iteration: both change together.
        engine::PreferenceStore::Transaction transaction(*store);
        const bool written =
            writeKey(*store, keys::newGhostsNeededDailyChallenge, 1) &&
            UserRecords(*store).setUserDailyRecord(UserRecords::DEFAULT_RECORD_TIME);
        online->setLastParticipatedIteration(iteration);
        if (!written || !transaction.commit()) {
            engine::log("ERROR: the new daily-challenge iteration was not stored");
            co_return;
        }
    }
    const RaceEvent event = GetDailyChallengeRaceEvent(iteration);
    setupManager->setSelectedRaceEvent(event);
    raceManager->raceEvent = event;
    if (readKey(*store, keys::newGhostsNeededDailyChallenge) == 1 &&
        !ClearOnlineGhostMemory(event)) {
        engine::log("ERROR: the daily event's downloaded ghosts were not all deleted");
    }
    OnRaceSelect(true);
}

bool GlobalController::ClearOnlineGhostMemory(RaceEvent raceEvent) {
    const TextKey listKey = keys::savedRacerIdsOfEvent(raceEvent);
    const std::vector<std::string> ids = RacerIds::splitList(readKey(*store, listKey));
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
        ok = store->deleteKey(keys::racerPaths(id, raceEvent).name) && ok;
        // The racer itself only when no other list still names it.
        bool listed = RacerIds::listContains(readKey(*store, keys::playableRacerIds), id);
        for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
            listed = listed ||
                     RacerIds::listContains(readKey(*store, keys::savedRacerIdsOfEvent(e)), id);
        }
        if (!listed) {
            ok = store->deleteKey(keys::racerData(id).name) && ok;
        }
    }
    return writeKey(*store, keys::newGhostsNeeded(raceEvent), 1) && ok;
}

}  // namespace game
