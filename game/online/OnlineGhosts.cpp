// Other players' ghosts before a race: the fetch the opponent loader waits on.
#include "engine/log/Log.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/online/LeaderboardManager.h"
#include "game/online/OnlineServices.h"

namespace game {

bool OnlineServices::onlineOpponentsAvailable() const {
    return tallyhub->loggedIn && tallyhub->APP_VERSION_UP_TO_DATE;
}

void OnlineServices::FetchNewGhosts(RaceEvent raceEvent, bool dailyChallenge) {
    // Cleared before the routine starts, so a caller polling ghostFetchFinished straight after
    // this call does not see the previous fetch's true.
    newGhostsFetched_ = false;
    startRoutine("_FetchNewGhosts", _FetchNewGhosts(raceEvent, dailyChallenge));
}

engine::Routine OnlineServices::_FetchNewGhosts(RaceEvent raceEvent, bool dailyChallenge) {
    if (!RaceVocabulary::IsRaceEvent(raceEvent)) {
        engine::log("ERROR: FetchNewGhosts(): not a race event");
        // The flag is raised on this path too, or the waiting loader would never go on.
        // ghostSearchFailed also answers true for such an event, so the wait ends as a failure.
        newGhostsFetched_ = true;
        co_return;
    }
    gc->ClearFoundGhostMemory(raceEvent);
    leaderboards->FindOnlineGhostsNearPlayer(raceEvent, GHOSTS_PER_SEARCH, dailyChallenge);
    const auto e = static_cast<std::size_t>(raceEvent);
    const LeaderboardManager* search = leaderboards;
    co_await engine::until([search, e] {
        return search->findOnlineGhostsNearPlayerSuccess[e] ||
               search->findOnlineGhostsNearPlayerFail[e];
    });
    if (!leaderboards->findOnlineGhostsNearPlayerSuccess[e]) {
        notify(NO_OPPONENTS);
    } else if (dailyChallenge) {
        static_cast<void>(writeKey(*store, keys::newGhostsNeededDailyChallenge, 0));
    } else {
        // The download time is written only if the first write succeeded. The daily challenge has
        // just its own needed flag and stores no time.
        static_cast<void>(
            writeKey(*store, keys::newGhostsNeeded(raceEvent), 0) &&
            writeKey(*store, keys::lastGhostDownload(raceEvent), gc->deviceClock->currentSecond()));
    }
    // Raised last, after the keys are written, so whoever sees the fetch finished also sees its
    // results in the store.
    newGhostsFetched_ = true;
}

bool OnlineServices::ghostSearchFailed(RaceEvent raceEvent) const {
    // The event check must stay on the left: it keeps an invalid event from being used as an array
    // index.
    return !RaceVocabulary::IsRaceEvent(raceEvent) ||
           leaderboards->findOnlineGhostsNearPlayerFail[static_cast<std::size_t>(raceEvent)];
}

std::optional<std::string> OnlineServices::downloadedGhostText(RaceEvent raceEvent,
                                                               int entryIndex) const {
    // The linked slot is answered from linkedEntries_ and gives nothing until that event's entry
    // has succeeded; other indexes go to the leaderboard manager.
    if (entryIndex == LINKED_GHOST_SLOT) {
        const auto e = static_cast<std::size_t>(raceEvent);
        const bool held = RaceVocabulary::IsRaceEvent(raceEvent) && linkedEntries_[e] != nullptr &&
                          linkedEntries_[e]->succeeded;
        return held ? std::optional<std::string>(linkedEntries_[e]->userRacerData) : std::nullopt;
    }
    return leaderboards->downloadedGhostText(raceEvent, entryIndex);
}

}  // namespace game
