// Score sending with the unsent packages kept under their keys, and the check for scores
// the operator deleted.
#include "engine/log/Log.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/online/OnlineServices.h"
#include "game/online/ScoreEncoding.h"
#include "game/race/ScoreCalculator.h"
#include "game/race/UserRecords.h"

namespace game {
namespace {

// Marks "nothing kept": a value read from an unsent key is compared with this before it is treated
// as a package.
constexpr const char* kNoPackage = "NA";

/// The time a package carries, or nothing when it does not read.
std::optional<float> timeOf(const std::string& package) {
    const std::optional<ScorePackage> parsed = ScorePackage::parse(package);
    return parsed ? std::optional<float>(parsed->time) : std::nullopt;
}

}  // namespace

// The progress object is put into its slot before the routine starts, so scoreSendFinished reports
// false from the moment this returns until the routine ends. A newer send for the same slot
// replaces the pointer; the older routine keeps its own object and cannot mark the newer one
// finished.
void OnlineServices::submitScore(const std::string& scorePackage, RaceEvent raceEvent,
                                 std::string_view overrideDate, bool dailyChallenge) {
    if (!RaceVocabulary::IsRaceEvent(raceEvent)) {
        engine::log("ERROR: submitScore(): not a race event");
        return;
    }
    auto progress = std::make_shared<SendProgress>();
    latestSends_[dailyChallenge ? DAILY_SLOT : static_cast<std::size_t>(raceEvent)] = progress;
    startRoutine("handleLeaderboardSend",
                 handleLeaderboardSend(scorePackage, raceEvent, std::string(overrideDate),
                                       dailyChallenge, progress));
}

// Nothing to wait for counts as finished: an invalid event, for which submitScore starts no send,
// or a slot that has never been used. Otherwise a caller could wait forever.
bool OnlineServices::scoreSendFinished(RaceEvent raceEvent, bool dailyChallenge) const {
    if (!dailyChallenge && !RaceVocabulary::IsRaceEvent(raceEvent)) {
        return true;
    }
    const auto& latest =
        latestSends_[dailyChallenge ? DAILY_SLOT : static_cast<std::size_t>(raceEvent)];
    return latest == nullptr || latest->finished;
}

engine::Routine OnlineServices::handleLeaderboardSend(std::string package, RaceEvent raceEvent,
                                                      std::string overrideDate, bool dailyChallenge,
                                                      std::shared_ptr<SendProgress> progress) {
    bool sent = false;
    if (!tallyhub->loggedIn) {
        // The wait below ends on loggedIn or loginError, so an error left from an earlier login
        // has to be cleared first or the wait would end before the new login answers.
        tallyhub->loginError = false;
        handleLogin(true, false);
        TallyhubManager* session = tallyhub;
        co_await engine::until([session] { return session->loggedIn || session->loginError; });
    }
    // Without a session, sent stays false and the package takes the same path as a failed send,
    // which keeps it for a later login.
    if (tallyhub->loggedIn) {
        const std::shared_ptr<const ScoreSendOutcome> send =
            tallyhub->sendLeaderboard(raceEvent, package, overrideDate, dailyChallenge);
        if (!send->done()) {
            const ScoreSendOutcome* pending = send.get();
            co_await engine::until([pending] { return pending->done(); });
        }
        sent = send->succeeded;
        if (send->refused) {
            // Sending the same run again would be refused again: it is settled like a sent
            // one, and the best stays the player's own record here.
            engine::log("handleLeaderboardSend(): the service did not reproduce the run of " +
                        RaceVocabulary::RaceEventToString(raceEvent) +
                        "; the local record stays and the score is not sent again");
            notify(RUN_NOT_ACCEPTED);
            sent = true;
        }
    }
    // A failed daily-challenge send is not kept: its board changes with the iteration.
    if (!dailyChallenge) {
        // Settled before progress is marked finished, so the unsent key is up to date once the
        // waiting flow continues.
        settleUnsentScore(raceEvent, package, sent);
    }
    // Reached after success, refusal and failure alike; a waiter learns only that the send is
    // over, not how it went.
    progress->finished = true;
}

// Compares the kept package with the one just handled by time, lower being better. Say 10.2 is
// kept: a successful send of 10.5 leaves it, since 10.2 still has to go out, and a successful send
// of 10.2 removes it. A failed 10.5 changes nothing, while a failed 9.9 overwrites it.
void OnlineServices::settleUnsentScore(RaceEvent raceEvent, const std::string& package, bool sent) {
    const TextKey key = keys::unsentScore(raceEvent);
    const std::string kept = readKey(*store, key);
    const bool keeping = kept != kNoPackage && store->hasKey(key.name);
    const std::optional<float> mine = timeOf(package);
    // A kept package that does not parse has no time and never counts as faster, so it can be
    // removed or replaced. If only the new package is unreadable, the kept one counts as faster
    // and stays.
    const std::optional<float> theirs = keeping ? timeOf(kept) : std::nullopt;
    // A kept package faster than this one is a newer best still to be sent.
    const bool keptIsFaster = theirs && (!mine || *theirs < *mine);
    if (sent) {
        if (keeping && !keptIsFaster && !store->deleteKey(key.name)) {
            engine::log("ERROR: the sent score's unsent copy could not be removed");
        }
        return;
    }
    // An identical package is not written again, which is the usual case when a resend of the kept
    // one fails.
    if ((!keeping || !keptIsFaster) && kept != package && !writeKey(*store, key, package)) {
        engine::log("ERROR: the unsent score could not be kept");
    }
}

// Starts one routine per kept package without waiting for any of them. Their progress objects are
// not entered in latestSends_, so scoreSendFinished does not report on these resends.
void OnlineServices::sendUnsentScores() {
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        const std::string package = readKey(*store, keys::unsentScore(e));
        if (package != kNoPackage) {
            startRoutine(
                "handleLeaderboardSend",
                handleLeaderboardSend(package, e, "", false, std::make_shared<SendProgress>()));
        }
    }
}

void OnlineServices::CheckForLeaderboardScoreDeletion() {
    startRoutine("_CheckForScoreDeletion", _CheckForScoreDeletion());
}

// Treats a score as deleted only when three things hold: no package is waiting, the account has
// sent data for the event before, and the board now shows 0. Events are checked one at a time,
// each request awaited before the next.
engine::Routine OnlineServices::_CheckForScoreDeletion() {
    bool atLeastOneScoreReset = false;
    UserRecords records(*store);
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        // A package still on its way is what the board will hold; the board says nothing yet.
        if (readKey(*store, keys::unsentScore(e)) != kNoPackage) {
            continue;
        }
        const std::shared_ptr<const HasSentOutcome> sentBefore = tallyhub->GetHasSentEventData(e);
        if (!sentBefore->done()) {
            const HasSentOutcome* pending = sentBefore.get();
            co_await engine::until([pending] { return pending->done(); });
        }
        // A failed request tells nothing about the board and must not be read as a deletion, so
        // the check stops here; the same goes for the entry request below.
        if (sentBefore->failed) {
            co_return;
        }
        // Without earlier sent data, a board score of 0 just means the player never entered, and
        // the local record must stay.
        if (!sentBefore->hasSentEventData) {
            continue;
        }
        const std::shared_ptr<const OwnEntryOutcome> own =
            tallyhub->getThisUserLeaderboardInfo(e, false);
        if (!own->done()) {
            const OwnEntryOutcome* pending = own.get();
            co_await engine::until([pending] { return pending->done(); });
        }
        if (own->failed) {
            co_return;
        }
        if (own->thisUserScore == 0) {
            engine::log("raceEvent " + std::to_string(e) +
                        " - has sent score data but current leaderboard score is 0...");
            // The local record falls back to the default time, dated by the session's clock, so
            // the deleted score no longer counts in the total computed below.
            if (!records.setUserRecord(e, UserRecords::DEFAULT_RECORD_TIME,
                                       gc->deviceClock->dateText())) {
                engine::log("ERROR: the deleted score's record could not be reset");
            }
            atLeastOneScoreReset = true;
        }
    }
    // The total is recomputed and sent once after the loop, however many records were reset, and
    // not at all when none was.
    if (atLeastOneScoreReset) {
        const std::int32_t total = ScoreCalculator::calculateScore_user(records);
        if (!writeKey(*store, keys::totalScore, total)) {
            engine::log("ERROR: the recomputed total score could not be stored");
        }
        tallyhub->SendTotalScore(total);
    }
}

}  // namespace game
