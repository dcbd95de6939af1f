// The search for other players' ghosts near the player's rank, and the downloads.
#include <array>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "game/core/PlayerAttributes.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/SetupManager.h"
#include "game/online/BoardText.h"
#include "game/online/GhostCandidates.h"
#include "game/online/LeaderboardManager.h"
#include "game/online/OnlineServices.h"

namespace game {
namespace {

constexpr const char* kFoundIdPrefix = "FoundOnlineRacer";
constexpr int kFoundIdDigits = 8;
constexpr char kFoundIdSeparator = '*';

// The result indexes the per-event flag arrays, so the event must have passed IsRaceEvent first;
// FindOnlineGhostsNearPlayer checks it once for the whole search.
std::size_t slotOf(RaceEvent raceEvent) {
    return static_cast<std::size_t>(raceEvent);
}

// The event number is part of the name, so that failSearch stops the search of its own event and
// leaves one for another event running.
std::string searchRoutine(RaceEvent raceEvent) {
    return "GetNearbyGhosts " + std::to_string(raceEvent);
}

// Callers keep the shared pointer in a local of their routine while the wait looks through a plain
// pointer; that local is what keeps the outcome alive until the routine resumes.
template <class Outcome>
bool pending(const std::shared_ptr<const Outcome>& outcome) {
    return !outcome->done();
}

}  // namespace

void LeaderboardManager::FindOnlineGhostsNearPlayer(RaceEvent raceEvent, int numberOfGhosts,
                                                    bool dailyChallenge) {
    if (!RaceVocabulary::IsRaceEvent(raceEvent)) {
        engine::log("ERROR: FindOnlineGhostsNearPlayer(): not a race event");
        return;
    }
    // Cleared before the login, so that a waiter never reads the last search's outcome.
    findOnlineGhostsNearPlayerSuccess[slotOf(raceEvent)] = false;
    findOnlineGhostsNearPlayerFail[slotOf(raceEvent)] = false;
    startRoutine("FindOnlineGhostsNearPlayer",
                 watchSearch(raceEvent, numberOfGhosts, dailyChallenge));
}

// Hands its result back through `loggedIn`, which the caller shares with it. The old login error
// is cleared before the new login begins, since otherwise the wait could end at once on a stale
// failure. With a session already open it finishes without waiting.
engine::Routine LeaderboardManager::ensureSession(std::shared_ptr<bool> loggedIn) {
    if (!tallyhub->loggedIn) {
        tallyhub->loginError = false;
        services->handleLogin(true, false);
        const TallyhubManager* session = tallyhub;
        co_await engine::until([session] { return session->loggedIn || session->loginError; });
    }
    *loggedIn = tallyhub->loggedIn;
}

void LeaderboardManager::failSearch(RaceEvent raceEvent) {
    // Stopped before the flag is set, so that the search cannot go on to report success after it
    // was declared failed.
    stopRoutine(searchRoutine(raceEvent));
    findOnlineGhostsNearPlayerFail[slotOf(raceEvent)] = true;
}

engine::Routine LeaderboardManager::watchSearch(RaceEvent raceEvent, int numberOfGhosts,
                                                bool dailyChallenge) {
    const std::size_t e = slotOf(raceEvent);
    auto loggedIn = std::make_shared<bool>(false);
    co_await ensureSession(loggedIn);
    if (!*loggedIn) {
        findOnlineGhostsNearPlayerFail[e] = true;
        co_return;
    }
    // Started only once a session exists, because the loop below takes a missing session as the
    // sign of a failed search.
    startRoutine(searchRoutine(raceEvent),
                 GetNearbyGhosts(raceEvent, numberOfGhosts, dailyChallenge));
    // Every board read that fails marks the session lost: the search is stopped then.
    while (!findOnlineGhostsNearPlayerSuccess[e] && !findOnlineGhostsNearPlayerFail[e]) {
        co_await engine::realSeconds(WATCH_SECONDS);
        // Success is checked again because the search may have finished during the wait; a session
        // lost after that no longer turns it into a failure.
        if (!tallyhub->loggedIn && !findOnlineGhostsNearPlayerSuccess[e]) {
            failSearch(raceEvent);
        }
    }
}

engine::Routine LeaderboardManager::GetNearbyGhosts(RaceEvent raceEvent, int numberOfGhosts,
                                                    bool dailyChallenge) {
    const std::size_t e = slotOf(raceEvent);
    // Each step that cannot go on ends the search as failed, so that the search always ends.
    const std::shared_ptr<const OwnEntryOutcome> own =
        tallyhub->getThisUserLeaderboardInfo(raceEvent, dailyChallenge);
    if (pending(own)) {
        const OwnEntryOutcome* waiting = own.get();
        co_await engine::until([waiting] { return waiting->done(); });
    }
    if (own->failed) {
        findOnlineGhostsNearPlayerFail[e] = true;
        co_return;
    }
    // A score of 0 stands for having no entry. The daily search then reads from the top of the
    // board, and the normal one passes no position, which places the player in the middle.
    const bool offBoard = own->thisUserScore == 0;

    std::vector<std::shared_ptr<const PageOutcome>> pages;
    if (dailyChallenge) {
        // The page starts MAX_DOWNLOADS places ahead of the player and is that long, so it ends
        // just before the player's own entry. Nearer the top the start is held at 0, and the page
        // can then include the player, who is filtered out further down.
        const std::int64_t start =
            offBoard ? 0 : std::max<std::int64_t>(own->thisUserPosition - MAX_DOWNLOADS, 0);
        pages.push_back(tallyhub->getLeaderboard(raceEvent, start, MAX_DOWNLOADS, true));
    } else {
        const std::shared_ptr<const PlayerCountOutcome> count =
            tallyhub->GetLeaderboardPlayerCount(raceEvent);
        if (pending(count)) {
            const PlayerCountOutcome* waiting = count.get();
            co_await engine::until([waiting] { return waiting->done(); });
        }
        if (count->failed) {
            findOnlineGhostsNearPlayerFail[e] = true;
            co_return;
        }
        const CandidateWindow window = chooseCandidateWindow(
            count->numPlayersInLeaderboard,
            offBoard ? std::nullopt : std::optional<std::int64_t>(own->thisUserPosition),
            gc->setupManager->GetOpponentDifficultySetting(), numberOfGhosts);
        // All the draws' pages are asked for at once; the string keeps the draws' order.
        for (std::int64_t position :
             drawCandidatePositions(window, engine::sharedRandom()).positions) {
            // Each drawn position is its own request for a page of one entry.
            pages.push_back(tallyhub->getLeaderboard(raceEvent, position, 1, false));
        }
    }
    std::string found;
    // Pages are awaited in the order they were asked for, whichever arrives first. A failed page
    // is left out and the rest still count; each entry ends with ":", so the strings can simply be
    // appended.
    for (const std::shared_ptr<const PageOutcome>& page : pages) {
        if (pending(page)) {
            const PageOutcome* waiting = page.get();
            co_await engine::until([waiting] { return waiting->done(); });
        }
        if (page->succeeded) {
            found += page->leaderboardString;
        }
    }
    if (found.empty()) {
        engine::log("No ghosts gotten");
        findOnlineGhostsNearPlayerFail[e] = true;
        co_return;
    }

    std::vector<PageEntry> kept;
    for (PageEntry& entry : parsePageString(found)) {
        // The window leaves out its centre, which need not be the player's position, so the
        // player's own entry can be among the draws.
        if (!board_text::sameAccount(entry.accountId, tallyhub->thisUserTallyhubId)) {
            kept.push_back(std::move(entry));
        }
    }
    std::string foundIds;
    std::vector<std::shared_ptr<Download>> started;
    for (const PageEntry& entry : kept) {
        const std::string id =
            PlayerAttributes::generateID(kFoundIdPrefix, kFoundIdPrefix, kFoundIdDigits);
        auto result = std::make_shared<Download>();
        // The slot is the download's index in this search, so downloads running side by side each
        // have their own place in `slots_`.
        const int slot = static_cast<int>(started.size());
        startRoutine("downloadRacer", downloadRacer(raceEvent, entry.accountId, id, slot, false,
                                                    dailyChallenge, result));
        started.push_back(result);
        // Each id is followed by the separator, the last one too: two ids are stored as
        // "first*second*".
        foundIds += id;
        foundIds += kFoundIdSeparator;
        if (static_cast<int>(started.size()) == MAX_DOWNLOADS) {
            break;
        }
        co_await engine::nextFrame();
    }
    // Stored once the downloads have started, not when they end, so a listed id may have no saved
    // racer behind it. If only the player's own entry was found, an empty list is stored and the
    // search still ends as a success.
    if (!writeKey(*store, keys::foundOnlineRacers(raceEvent), foundIds)) {
        engine::log("ERROR: the found ghosts' ids were not stored");
    }
    engine::log("Started all " + std::to_string(started.size()) + " downloads.");
    // `done` says only that a download has ended. Success below therefore means that none is still
    // running, not that each ghost was saved.
    for (const std::shared_ptr<Download>& result : started) {
        if (!result->done) {
            const Download* waiting = result.get();
            co_await engine::until([waiting] { return waiting->done; });
        }
    }
    findOnlineGhostsNearPlayerSuccess[e] = true;
    engine::log("Ghosts downloaded!");
}

// The strings are taken by value because the routine lives on across frames, after the caller's
// loop has moved to other entries.
engine::Routine LeaderboardManager::downloadRacer(RaceEvent raceEvent, std::string pfid,
                                                  std::string generatedId, int slot, bool playable,
                                                  bool dailyChallenge,
                                                  std::shared_ptr<Download> result) {
    const std::shared_ptr<const EntryOutcome> entry =
        tallyhub->getLeaderboardEntryInfo(raceEvent, pfid, slot, dailyChallenge);
    // Registered before the wait and compared again after it: if a newer download has taken the
    // slot meanwhile, this one loads nothing, as it would otherwise save the other racer's ghost
    // under its own id.
    slots_[{raceEvent, slot}] = entry;
    if (pending(entry)) {
        const EntryOutcome* waiting = entry.get();
        co_await engine::until([waiting] { return waiting->done(); });
    }
    // Loaded through the racer store's download path, which reads this slot.
    engine::GameObject* racer =
        entry->succeeded && slots_[{raceEvent, slot}] == entry
            ? gc->loadRacer(generatedId, raceEvent, RaceVocabulary::GHOST_BACK_END_TAG, true, slot,
                            false)
            : nullptr;
    if (racer != nullptr) {
        auto& att = *racer->getComponent<PlayerAttributes>();
        // Only the time for the downloaded event is kept; the other events are reset to -1, the
        // value for no time.
        for (std::size_t i = 0; i < att.personalBests.size(); ++i) {
            if (i != slotOf(raceEvent)) {
                att.personalBests[i] = -1.0f;
            }
        }
        // Another player's name goes on the result sheet and the name tags.
        att.racerName = board_text::shownName(att.racerName);
        racer->name = att.racerName;
        const std::array<std::string_view, 1> memory{playable
                                                         ? GlobalController::PLAYABLE_RACER_MEMORY
                                                         : GlobalController::SAVED_RACER_MEMORY};
        result->saved = gc->saveRacer(*racer, raceEvent, memory, false, false, "", false);
        // The racer was put in the scene only to be saved, so it is removed whether or not the
        // save worked.
        scene().destroy(*racer);
    }
    // Reached on each path, also when nothing was loaded, because GetNearbyGhosts waits for it
    // without a time limit.
    result->done = true;
}

std::optional<std::string> LeaderboardManager::downloadedGhostText(RaceEvent raceEvent,
                                                                   int slot) const {
    // Looked up with find, since indexing would add an empty slot. An unused slot, or one whose
    // outcome has not succeeded, gives nothing.
    const auto found = slots_.find({raceEvent, slot});
    if (found == slots_.end() || !found->second->succeeded) {
        return std::nullopt;
    }
    return found->second->userRacerData;
}

}  // namespace game
