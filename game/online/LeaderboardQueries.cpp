// The board queries: a page as its result string, one account's entry with its racer, the
// player counts, and the check for a manual link.
#include <algorithm>

#include "backend/client/BackendClient.h"
#include "backend/protocol/OperatorKeys.h"
#include "engine/log/Log.h"
#include "game/core/NumberForms.h"
#include "game/flow/KeyCatalogue.h"
#include "game/online/BoardText.h"
#include "game/online/TallyhubManager.h"

namespace game {
namespace {

// Joined to the event's name to form the title data key, so the trailing space is part of the key.
constexpr const char* kPlayerCountPrefix = "Player Count ";
/// The most entries one page query takes from a reply, whatever the reply holds.
constexpr std::int64_t kMaxPageEntries = 100;

/// A page whose holders' data is being read: one read per entry, all sent at once; the
/// string is made in board order once the last has come back.
struct PageReads {
    // In board order. It must not change once the reads are sent, because each callback finds its
    // own entry again by index.
    std::vector<PageEntry> entries;
    // Reads still to come back. A failed read counts down just as a good one does, so one error
    // can't leave the page waiting.
    std::size_t remaining = 0;
};

}  // namespace

// The page query and the single entry query both take their board name from here, so a row and the
// ghost fetched for it come from the same board.
std::string TallyhubManager::boardName(RaceEvent raceEvent, bool dailyChallenge) const {
    return dailyChallenge ? GetDailyChallengeLeaderboardName()
                          : RaceVocabulary::RaceEventToString(raceEvent);
}

// Dropping loggedIn makes the next query fail at once instead of asking with a lost session, until
// a login sets it again. Errors from the player data and title data reads don't come through here
// and leave the session as it is.
void TallyhubManager::boardQueryFailed(RequestOutcome& outcome, const backend::ApiError& error) {
    loggedIn = false;
    outcome.failed = true;
    logError("Error getting leaderboard", error);
}

// Returns at once with an outcome that the callbacks fill in later, so the caller has to wait on
// it. The callbacks share ownership, which keeps the outcome valid even when the caller has
// dropped its copy.
std::shared_ptr<const PageOutcome> TallyhubManager::getLeaderboard(RaceEvent raceEvent,
                                                                   std::int64_t startPos,
                                                                   std::int64_t maxEntries,
                                                                   bool dailyChallenge) {
    auto outcome = std::make_shared<PageOutcome>();
    if (!loggedIn || !client_) {
        outcome->failed = true;
        return outcome;
    }
    const BoardKind board{raceEvent, dailyChallenge};
    // A request for 0 or fewer entries becomes 1, and one for 500 becomes 100. The callback uses
    // the same number to cut a reply that is longer than asked.
    const std::int64_t wanted = std::clamp(maxEntries, std::int64_t{1}, kMaxPageEntries);
    client_->leaderboard(
        {boardName(raceEvent, dailyChallenge), std::max(startPos, std::int64_t{0}), wanted},
        [this, outcome, board, wanted](const backend::LeaderboardReply& reply) {
            auto reads = std::make_shared<PageReads>();
            for (const backend::BoardEntry& entry : reply.entries) {
                // Counts the entries kept, not those looked at, so one that is left out doesn't
                // use up the allowance. With 10 wanted, a reply of 12 whose third is unusable
                // still gives 10.
                if (static_cast<std::int64_t>(reads->entries.size()) == wanted) {
                    break;
                }
                // The id goes into the next request and into the page string, so an entry without
                // a good one is dropped here and the rest of the page goes on.
                if (!board_text::usableAccountId(entry.accountId) || entry.position < 0) {
                    engine::log(
                        "getLeaderboard(): an entry without a usable account id or "
                        "position is left out");
                    continue;
                }
                // Takes just what the board reply carries; the holder's own data is added by
                // readPageData when that entry's read returns.
                PageEntry shown;
                shown.accountId = entry.accountId;
                shown.position = entry.position;
                shown.displayName = board_text::shownName(entry.displayName);
                shown.value = entry.value;
                reads->entries.push_back(std::move(shown));
            }
            // Set in full before the first read goes out. Counting up while sending could let an
            // early answer bring it to zero and finish the page with reads still open.
            reads->remaining = reads->entries.size();
            // Walks the entries in board order, so the order in which the reads came back doesn't
            // show in the string.
            const auto finish = [outcome, reads] {
                for (const PageEntry& entry : reads->entries) {
                    outcome->leaderboardString += entry.text();
                }
                outcome->succeeded = true;
            };
            // With no reads to send, no callback would ever reach zero. An empty page is therefore
            // finished here, as a success with an empty string.
            if (reads->remaining == 0) {
                finish();
                return;
            }
            for (std::size_t i = 0; i < reads->entries.size(); ++i) {
                client_->readPlayerData(
                    {reads->entries[i].accountId, board.pageKeys()},
                    [reads, i, board, finish](const backend::PlayerDataReadReply& data) {
                        readPageData(reads->entries[i], board, data.data);
                        if (--reads->remaining == 0) {
                            finish();
                        }
                    },
                    [reads, finish](const backend::ApiError& error) {
                        // One holder's missing data doesn't fail the page: the entry keeps its
                        // place with what the board gave, and the countdown goes on.
                        logError("Error retrieving RacerData:", error);
                        if (--reads->remaining == 0) {
                            finish();
                        }
                    });
            }
        },
        [this, outcome](const backend::ApiError& error) { boardQueryFailed(*outcome, error); });
    return outcome;
}

// Works in two steps, first the board entry and then that account's racer data, and succeeds only
// when both are good. `retrievalIndex` serves the log alone.
std::shared_ptr<const EntryOutcome> TallyhubManager::getLeaderboardEntryInfo(
    RaceEvent raceEvent, const std::string& pfid, int retrievalIndex, bool dailyChallenge) {
    auto outcome = std::make_shared<EntryOutcome>();
    if (!loggedIn || !client_ || !board_text::usableAccountId(pfid)) {
        outcome->failed = true;
        return outcome;
    }
    const std::string suffix = BoardKind{raceEvent, dailyChallenge}.keySuffix();
    // Shared by both steps, so it holds the outcome by value and stays usable in the later
    // callback. Position, score and display name already read are left in place, so a caller must
    // check `failed` before using them.
    const auto notFound = [outcome, retrievalIndex, raceEvent](const std::string& account,
                                                               const std::string& why) {
        for (std::string* text : {&outcome->userRacerData, &outcome->userRacerName,
                                  &outcome->userDate, &outcome->userTotalScore}) {
            *text = board_text::NOT_FOUND;
        }
        engine::log("ERROR RETRIEVING INFO FOR INDEX: " + std::to_string(retrievalIndex) +
                    ", RACE EVENT: " + std::to_string(raceEvent) + ", TALLYHUB_ID: " + account);
        engine::log(why);
        outcome->failed = true;
    };
    client_->leaderboardAround(
        {pfid, boardName(raceEvent, dailyChallenge), 1},
        [this, outcome, suffix, notFound](const backend::LeaderboardReply& reply) {
            // The empty check has to come first, since front() on an empty list is undefined. The
            // log line below makes the same distinction.
            if (reply.entries.empty() ||
                !board_text::usableAccountId(reply.entries.front().accountId)) {
                notFound(reply.entries.empty() ? "" : "(unusable)", "the board has no such entry");
                return;
            }
            const backend::BoardEntry& entry = reply.entries.front();
            outcome->userTallyhubId = entry.accountId;
            outcome->userDisplayName = board_text::shownName(entry.displayName);
            outcome->userPosition = entry.position;
            outcome->userScore = entry.value;
            client_->readPlayerData(
                {entry.accountId, entryKeys(suffix)},
                [outcome, suffix, notFound](const backend::PlayerDataReadReply& data) {
                    // Merely logged; whether the data is enough is decided by readEntryData just
                    // below.
                    if (data.data.empty()) {
                        engine::log("No RacerData found");
                    }
                    // All or nothing: if a needed value is absent or doesn't read, none of the
                    // racer fields are copied.
                    const std::optional<EntryData> racer = readEntryData(data.data, suffix);
                    if (!racer) {
                        notFound(outcome->userTallyhubId,
                                 "the data lacks RacerData_" + suffix + ", RacerName_" + suffix +
                                     " or FlagNumber, or holds one that does not read");
                        return;
                    }
                    outcome->userRacerData = racer->racerData;
                    outcome->userRacerName = racer->racerName;
                    outcome->userDate = racer->date;
                    outcome->userFlagNumber = racer->flagNumber;
                    // Set after the fields are filled, so whoever sees success can read them all.
                    outcome->succeeded = true;
                },
                [outcome](const backend::ApiError& error) {
                    logError("Error retrieving RacerData:", error);
                    outcome->failed = true;
                });
        },
        [this, outcome](const backend::ApiError& error) { boardQueryFailed(*outcome, error); });
    return outcome;
}

std::shared_ptr<const PlayerCountOutcome> TallyhubManager::GetLeaderboardPlayerCount(
    RaceEvent raceEvent) {
    auto outcome = std::make_shared<PlayerCountOutcome>();
    engine::log("GetLeaderboardPlayerCount()");
    if (!loggedIn || !client_) {
        engine::log("GetLeaderboardPlayerCount(): can't perform this because not logged in");
        outcome->failed = true;
        return outcome;
    }
    const std::string key = kPlayerCountPrefix + RaceVocabulary::RaceEventToString(raceEvent);
    client_->readTitleData(
        [outcome, key](const backend::TitleDataReply& reply) {
            // A missing key and a value that isn't a number both end as an empty count and share
            // one failure path. Zero is accepted, a negative number is not.
            const auto found = reply.data.find(key);
            const std::optional<std::int32_t> count =
                found == reply.data.end() ? std::nullopt : parseInteger(found->second);
            if (!count || *count < 0) {
                engine::log("failed to get total players (title data doesn't contain key: " + key);
                outcome->failed = true;
                return;
            }
            outcome->numPlayersInLeaderboard = *count;
            outcome->succeeded = true;
        },
        [outcome](const backend::ApiError& error) {
            logError("failed to get total players", error);
            outcome->failed = true;
        });
    return outcome;
}

// The outcome always ends as succeeded, even when the read fails: an error means no link now. The
// answer itself is in manualLinkTallyhubIDTrue.
std::shared_ptr<const RequestOutcome> TallyhubManager::GetManualLinkTallyhubIDIfAppropriate() {
    auto outcome = std::make_shared<RequestOutcome>();
    manualLinkTallyhubIDProcessing = true;
    // Writes the answer before it clears the processing flag, so code that waits for the flag
    // doesn't read an old answer.
    const auto settle = [this, outcome](bool linkNow) {
        manualLinkTallyhubIDTrue = linkNow;
        manualLinkTallyhubIDProcessing = false;
        outcome->succeeded = true;
    };
    // Comes before the client check, so an id kept earlier is used without a connection and
    // without asking again.
    if (store != nullptr && store->hasKey(keys::manuallyLinkedId.name)) {
        // Found before: applied once, or (cut short) to be applied again until it is.
        manualLinkTallyhubID = readKey(*store, keys::manuallyLinkedId);
        settle(readKey(*store, keys::manualLinkApplied) != 1);
        return outcome;
    }
    if (!client_ || store == nullptr) {
        settle(false);
        return outcome;
    }
    client_->readPlayerData(
        {thisUserTallyhubId, std::vector<std::string>{backend::kManualLinkKey}},
        [this, settle](const backend::PlayerDataReadReply& reply) {
            const auto found = reply.data.find(backend::kManualLinkKey);
            if (found == reply.data.end() || !board_text::usableAccountId(found->second.value)) {
                engine::log("No manually linked Tallyhub ID specified in title data: " +
                            manualLinkTallyhubID);
                settle(false);
                return;
            }
            manualLinkTallyhubID = found->second.value;
            engine::log("Manually linking Tallyhub ID: " + manualLinkTallyhubID);
            // The id is stored before the link is allowed. If the link is then cut short, the next
            // call finds the id in the store and offers it again; if it can't be stored, no link
            // is made.
            const bool kept = writeKey(*store, keys::manuallyLinkedId, manualLinkTallyhubID);
            if (!kept) {
                engine::log("ERROR: the linked account could not be kept; no link now");
            }
            settle(kept);
        },
        [settle](const backend::ApiError& error) {
            // Nothing has been stored at this point, so a later call asks again.
            logError("Error retrieving user data:", error);
            settle(false);
        });
    return outcome;
}

}  // namespace game
