// The start of a daily-challenge session.
#include "engine/log/Log.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/SetupManager.h"
#include "game/online/OnlineServices.h"
#include "game/race/RaceManager.h"
#include "game/race/UserRecords.h"

namespace game {

void OnlineServices::StartDailyChallenge() {
    startRoutine("_StartDailyChallenge", _StartDailyChallenge());
}

engine::Routine OnlineServices::_StartDailyChallenge() {
    UpdateDailyChallengeInfo();
    TallyhubManager* session = tallyhub;
    // Either flag may already be set when the update call returns, and then nothing is waited for;
    // otherwise the routine sleeps until one of them is. The lambda copies the session pointer, so
    // it does not go through this object.
    if (!session->dailyChallengeInfoRetrieveSuccess && !session->dailyChallengInfoRetrieveFail) {
        co_await engine::until([session] {
            return session->dailyChallengeInfoRetrieveSuccess ||
                   session->dailyChallengInfoRetrieveFail;
        });
    }
    if (!session->dailyChallengeInfoRetrieveSuccess) {
        engine::log(
            "Couldn't start daily challenge because iteration title data couldn't be loaded...");
        co_return;
    }
    const std::int32_t iteration = session->dailyChallengeIteration;
    if (iteration != lastParticipatedIteration()) {
        // The daily best belongs to its iteration: both change together.
        engine::PreferenceStore::Transaction transaction(*store);
        // The chain stops at the first write that fails, and the commit is tried only when all
        // three succeeded. A failure of either ends the routine before a race is selected.
        const bool written =
            writeKey(*store, keys::newGhostsNeededDailyChallenge, 1) &&
            UserRecords(*store).setUserDailyRecord(UserRecords::DEFAULT_RECORD_TIME) &&
            writeKey(*store, keys::lastDailyChallengeIteration, iteration);
        if (!written || !transaction.commit()) {
            engine::log("ERROR: the new daily-challenge iteration was not stored");
            co_return;
        }
    }
    const RaceEvent event = GlobalController::GetDailyChallengeRaceEvent(iteration);
    gc->setupManager->setSelectedRaceEvent(event);
    gc->raceManager->raceEvent = event;
    // Read from the store and not tied to the branch above, so a later start in the same iteration
    // clears the ghosts again while the key still reads 1. A failed deletion is only logged, and
    // the race selection goes on.
    if (readKey(*store, keys::newGhostsNeededDailyChallenge) == 1 &&
        !gc->ClearOnlineGhostMemory(event)) {
        engine::log("ERROR: the daily event's downloaded ghosts were not all deleted");
    }
    gc->OnRaceSelect(true);
}

}  // namespace game
