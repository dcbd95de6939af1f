// The opponents of a race: the player's own ghost, other players' ghosts and random bots.
#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"
#include "game/flow/RandomBot.h"
#include "game/flow/SetupManager.h"
#include "game/race/RaceManager.h"
#include "game/race/UserRecords.h"

namespace game {
namespace {

/// The most opponents a race holds beside the player.
constexpr int kMaxOpponents = 7;
/// Ghosts downloaded longer ago than this (seconds) are fetched anew.
constexpr int kGhostDownloadAgeSeconds = 600;
/// Found ghost ids are each followed by this.
constexpr char kFoundIdSeparator = '*';

// -1 stands for no time, also when the racer's list is too short for the event. The racer must not
// be null and must carry PlayerAttributes.
float bestOf(const engine::GameObject* racer, RaceEvent raceEvent) {
    const auto& bests = racer->getComponent<PlayerAttributes>()->personalBests;
    const auto index = static_cast<std::size_t>(raceEvent);
    return index < bests.size() ? bests[index] : -1.0f;
}

// There is one piece more than there are separators: "a*b*" gives "a", "b" and an empty last
// piece, and an empty text gives one empty piece.
std::vector<std::string> splitFound(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == kFoundIdSeparator) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

}  // namespace

engine::GameObject& GlobalController::getRandomBot() {
    return makeRandomBot(scene(), *racersBackEndHolder, racerFactory);
}

// Returns true only when a ghost joined racers_backEnd; on false the list is unchanged, and
// LoadOpponents gives the slot to someone else.
bool GlobalController::addOwnGhost(RaceEvent raceEvent, float userRecord) {
    // Outside the daily challenge this must be built just as savePlayer() builds it, from the
    // first custom slot and the event, or the recording is not found.
    const std::string id =
        RaceVocabulary::DAILY_CHALLENGE
            ? RacerIds::dailyChallengeId(services->loginId())
            : RacerIds::playerGhostId(readKey(*store, keys::customRacerSlot(0)), raceEvent);
    if (!store->hasKey(keys::racerData(id).name) ||
        userRecord == UserRecords::DEFAULT_RECORD_TIME) {
        return false;
    }
    engine::GameObject* ghost =
        loadRacer(id, raceEvent, RaceVocabulary::GHOST_BACK_END_TAG, false, false);
    if (ghost == nullptr) {
        return false;
    }
    // A recording without a time for this event is no use as an opponent; its object already
    // exists by now, so it has to be destroyed here.
    if (bestOf(ghost, raceEvent) == -1.0f) {
        scene().destroy(*ghost);
        return false;
    }
    ghost->setActive(false);
    ghost->setParent(racersBackEndHolder);
    racers_backEnd.push_back(ghost);
    return true;
}

// Loads the ghost before making room for it, so an empty choice or a failed load leaves the
// opponents as they were.
void GlobalController::addChosenGhost(RaceEvent raceEvent, bool dailyChallenge) {
    const std::string id = readKey(*store, dailyChallenge ? keys::chosenOnlineRacerDailyChallenge
                                                          : keys::chosenOnlineRacer(raceEvent));
    if (id.empty()) {
        return;
    }
    engine::GameObject* ghost =
        loadRacer(id, raceEvent, RaceVocabulary::GHOST_BACK_END_TAG, false, false);
    if (ghost == nullptr) {
        return;
    }
    // The player and seven opponents fill the lanes: the chosen ghost takes the last place.
    if (racers_backEnd.size() > static_cast<std::size_t>(kMaxOpponents)) {
        // With the player in the list, more than seven entries means eight: the last one goes and
        // the chosen ghost brings the count back to eight.
        scene().destroy(*racers_backEnd.back());
        racers_backEnd.pop_back();
    }
    racers_backEnd.push_back(ghost);
}

// Runs as a coroutine because a ghost fetch may take many frames. It fills racers_backEnd from the
// own ghost, then found ghosts or bots, then adds the chosen ghost and sorts the list by time.
engine::Routine GlobalController::LoadOpponents() {
    const RaceEvent event = selectedRaceEvent();
    const bool daily = RaceVocabulary::DAILY_CHALLENGE;
    const std::int32_t type = setupManager->opponentType;
    bool online =
        type == SetupManager::ONLINE && services->onlineOpponentsAvailable() && finishedFirstRace;
    const int ghostSlot = includePlayerGhost ? 1 : 0;
    // Seven opponents plus the own ghost would be eight and are cut to seven. If the result is
    // zero or less, the loop below does not run.
    const int slots = std::min(
        kMaxOpponents, setupManager->opponentCount + ghostSlot - raceManager->opponentAddedCount);
    const UserRecords records(*store);
    const float userRecord =
        daily ? records.getUserDailyRecord() : records.getUserRecordTime(event);

    // Only the first step offers the own ghost; the player's choice itself stays.
    bool offerOwnGhost = includePlayerGhost;
    // k counts filled slots and attempted counts tries, so they part when the own ghost cannot be
    // added.
    for (int k = 0, attempted = 0; k < slots; ++k, ++attempted) {
        if (offerOwnGhost) {
            offerOwnGhost = false;
            if (!addOwnGhost(event, userRecord)) {
                // The slot is offered again.
                --k;
            }
            continue;
        }
        if (online) {
            // The own ghost's try counts whether or not it succeeded: with 4 slots, one of them
            // for the ghost, 3 are left for online racers.
            const int toAdd = slots - attempted;
            const IntKey needed =
                daily ? keys::newGhostsNeededDailyChallenge : keys::newGhostsNeeded(event);
            // The distance has no sign, so a device clock set back by 900 seconds makes the
            // download as stale as one set forward.
            const auto age = std::abs(static_cast<std::int64_t>(deviceClock->currentSecond()) -
                                      readKey(*store, keys::lastGhostDownload(event)));
            if (readKey(*store, needed) == 1 || userRecord == UserRecords::DEFAULT_RECORD_TIME ||
                (!daily && age > kGhostDownloadAgeSeconds)) {
                services->FetchNewGhosts(event, daily);
                SetStatusMessage(SEARCHING_OPPONENTS);
                // The condition holds this pointer itself, so the wait keeps asking the object
                // that began the fetch even if `services` is changed meanwhile.
                FlowServices* fetching = services;
                co_await engine::until([fetching] { return fetching->ghostFetchFinished(); });
                newGhostsFetched = true;
                SetStatusMessage("");
                // A failed search drops to the bots below instead of using the stored ids.
                online = !services->ghostSearchFailed(event);
            }
            if (online) {
                const std::vector<std::string> found =
                    splitFound(readKey(*store, keys::foundOnlineRacers(event)));
                // The piece after the last separator is skipped: "a*b*" loads two ghosts. When
                // fewer ids were found than needed, the race simply has fewer opponents.
                for (int i = 0; i < toAdd && i + 1 < static_cast<int>(found.size()); ++i) {
                    const std::string& id = found[static_cast<std::size_t>(i)];
                    if (!id.empty()) {
                        racers_backEnd.push_back(
                            loadRacer(id, event, RaceVocabulary::GHOST_BACK_END_TAG, false, false));
                    }
                }
            } else {
                for (int i = 0; i < toAdd; ++i) {
                    racers_backEnd.push_back(&getRandomBot());
                }
            }
            // One online pass serves all the remaining slots, so the loop must not come round
            // again.
            break;
        }
        // The list also holds the player, so bots are added until it has eight entries.
        if (type != SetupManager::NONE &&
            racers_backEnd.size() <= static_cast<std::size_t>(kMaxOpponents)) {
            racers_backEnd.push_back(&getRandomBot());
        }
    }
    // loadRacer may have given null for a found id; the loop and the sort below dereference every
    // entry.
    std::erase(racers_backEnd, nullptr);
    addChosenGhost(event, daily);
    for (engine::GameObject* racer : racers_backEnd) {
        racer->setActive(false);
        racer->setParent(racersBackEndHolder);
    }
    // Fastest first, but a racer without a time counts as -1 and comes before them all: -1, 9.9,
    // 10.2. Equal times keep the order they were added in.
    std::stable_sort(racers_backEnd.begin(), racers_backEnd.end(),
                     [event](const engine::GameObject* a, const engine::GameObject* b) {
                         return bestOf(a, event) < bestOf(b, event);
                     });
    // Set last, when the list is complete and sorted, as the wait above can spread the work over
    // several frames.
    opponentsLoaded = true;
}

// The list is recognised by its address, so pass the member itself and not a copy. All children of
// the matching holder are destroyed, even those the list does not name.
void GlobalController::clearListAndObjects(std::vector<engine::GameObject*>& racers) {
    engine::GameObject* holder = nullptr;
    // The race's links to the racers destroyed here would outlive them.
    if (&racers == &racers_backEnd) {
        holder = racersBackEndHolder;
        raceManager->racers_backEnd.clear();
        raceManager->player_backEnd = nullptr;
    } else if (&racers == &raceManager->racers) {
        holder = raceManager->RacersFieldParent;
        raceManager->forgetRacerLinks();
    }
    racers.clear();
    if (holder == nullptr) {
        return;
    }
    for (engine::GameObject* child : holder->children()) {
        scene().destroy(*child);
    }
}

void GlobalController::clearRacersFromScene() {
    clearListAndObjects(raceManager->racers);
    clearListAndObjects(racers_backEnd);
    // This list matches neither holder, so only its pointers are dropped.
    clearListAndObjects(racers_backEnd_replay);
}

void GlobalController::BanishRacers() {
    raceManager->BanishRacers();
}

}  // namespace game
