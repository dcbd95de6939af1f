// The manual link: another account's records and racers adopted as the player's own.
#include <array>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"
#include "game/flow/SetupManager.h"
#include "game/online/BoardText.h"
#include "game/online/OnlineServices.h"
#include "game/race/ScoreCalculator.h"
#include "game/race/UserRecords.h"

namespace game {
namespace {

constexpr const char* kLinkIdPrefix = "SaveAllGhostsRacer";
constexpr int kLinkIdDigits = 8;
constexpr std::array<std::string_view, 1> kPlayableList{GlobalController::PLAYABLE_RACER_MEMORY};

}  // namespace

// Events are adopted strictly one after another, because each linkEvent is awaited before the next
// starts. The caller sets LinkedAccountToTallyhubIDProcessing before awaiting this routine; it is
// cleared here as the last step, which releases any other login routine waiting on it.
engine::Routine OnlineServices::LinkAccountToTallyhubID(std::string pfid, bool) {
    engine::log("Begin saving all ghosts of racer");
    const std::vector<RaceEvent> events = RaceVocabulary::GetAllRaceEventsArray();
    std::size_t downloads = 0;
    bool complete = true;
    for (RaceEvent e : events) {
        auto linked = std::make_shared<bool>(false);
        co_await linkEvent(pfid, e, linked);
        // Counts events attempted, not events adopted. An event that linkEvent skips, for instance
        // because the account has no time in it, still counts, so such gaps do not keep the link
        // from being finished.
        ++downloads;
        // A lost session leaves the rest unread: the link is applied again at the next login.
        if (!tallyhub->loggedIn) {
            complete = false;
            break;
        }
        co_await engine::nextFrame();
    }
    engine::log("Started all " + std::to_string(events.size()) + " downloads");
    engine::log("Done saving all ghosts of racer");
    UserRecords records(*store);
    // The total is computed once from the stored records, after the loop has changed them. This
    // also runs when the loop broke off early, so the total matches whatever was adopted.
    if (!writeKey(*store, keys::totalScore, ScoreCalculator::calculateScore_user(records))) {
        engine::log("ERROR: the linked account's total score was not stored");
    }

    tallyhub->loggedIn = false;
    const std::shared_ptr<const RequestOutcome> attempt = tallyhub->login();
    if (!attempt->done()) {
        const RequestOutcome* waiting = attempt.get();
        co_await engine::until([waiting] { return waiting->done(); });
    }
    if (attempt->failed) {
        notify(CONNECTION_FAILED);
        SetupManager& setup = *gc->setupManager;
        if (setup.GetPreferredOpponentType() == SetupChoices::OPPONENT_TYPE_ONLINE) {
            setup.SetOpponentType(SetupManager::BOTS);
        }
    }
    // The marker is written after all records and racers, so a process that ends earlier leaves it
    // unset. A session lost on the third event gives downloads == 3 and complete == false; one
    // lost on the very last event gives a full count, and complete alone holds the marker back.
    // The outcome of the login above plays no part.
    if (complete && downloads == events.size() && !writeKey(*store, keys::manualLinkApplied, 1)) {
        engine::log("ERROR: the link's end was not stored; the next login applies it again");
    }
    LinkedAccountToTallyhubIDProcessing = false;
}

engine::Routine OnlineServices::linkEvent(std::string pfid, RaceEvent e,
                                          std::shared_ptr<bool> linked) {
    const std::string id =
        PlayerAttributes::generateID(kLinkIdPrefix, kLinkIdPrefix, kLinkIdDigits);
    const std::shared_ptr<const EntryOutcome> entry =
        tallyhub->getLeaderboardEntryInfo(e, pfid, e, false);
    // The outcome goes into the member before loadRacer runs below, because downloadedGhostText
    // answers LINKED_GHOST_SLOT from this array.
    linkedEntries_[static_cast<std::size_t>(e)] = entry;
    if (!entry->done()) {
        const EntryOutcome* waiting = entry.get();
        co_await engine::until([waiting] { return waiting->done(); });
    }
    if (!entry->succeeded) {
        co_return;
    }
    engine::GameObject* downloaded =
        gc->loadRacer(id, e, RaceVocabulary::GHOST_BACK_END_TAG, true, LINKED_GHOST_SLOT, false);
    if (downloaded == nullptr) {
        co_return;
    }
    auto& other = *downloaded->getComponent<PlayerAttributes>();
    const auto slot = static_cast<std::size_t>(e);
    // A missing slot reads as -1, the same value used here for no time, so the t > 0 test covers
    // both cases. Custom racer slots are shifted by one against the events: event 0 uses slot 1,
    // while slot 0 supplies the id for the ghost further down.
    const float t = slot < other.personalBests.size() ? other.personalBests[slot] : -1.0f;
    engine::GameObject* own = t > 0.0f
                                  ? gc->loadRacer(readKey(*store, keys::customRacerSlot(e + 1)), e,
                                                  RaceVocabulary::PLAYER_BACK_END_TAG, false, false)
                                  : nullptr;
    if (own == nullptr) {
        engine::log("the linked account's racer of event " + std::to_string(e) +
                    " is not taken: no time, or no custom racer to take it");
        gc->scene().destroy(*downloaded);
        co_return;
    }
    // Bests of other events are wiped before anything is copied. With slot 1, bests of 12, 9 and
    // 20 become -1, 9 and -1.
    for (std::size_t i = 0; i < other.personalBests.size(); ++i) {
        if (i != slot) {
            other.personalBests[i] = -1.0f;
        }
    }
    other.racerName = board_text::shownName(other.racerName);
    // The record comes first, and ok chains the steps: if it cannot be stored, both saveRacer
    // calls are skipped, while the copying and the two destroy calls still run.
    bool ok = UserRecords(*store).setUserRecord(e, t, entry->userDate);
    auto& att = *own->getComponent<PlayerAttributes>();
    for (std::string_view group : {"clothing", "body proportions", "stats"}) {
        att.copyAttributesFromOther(other, group);
    }
    // The same object is saved twice, and the order matters. This first save stores the custom
    // racer under its own id with the new look; only then do the ghost data, tag and id change for
    // the second save. Changing them earlier would store the custom racer as a ghost.
    ok = ok && gc->saveRacer(*own, e, kPlayableList, false, false, "", false);
    att.copyAttributesFromOther(other, "ghost data");
    if (slot < att.personalBests.size()) {
        att.personalBests[slot] = t;
    }
    own->tag = std::string(RaceVocabulary::GHOST_BACK_END_TAG);
    att.id = RacerIds::playerGhostId(readKey(*store, keys::customRacerSlot(0)), e);
    engine::log("  --> playerGhostId: " + att.id);
    ok = ok && gc->saveRacer(*own, e, kPlayableList, false, false, entry->userDate, false);
    gc->scene().destroy(*downloaded);
    gc->scene().destroy(*own);
    *linked = ok;
}

}  // namespace game
