// Score sending: a score package's statistics and player data, the total score alone, and the
// two reads the deletion check makes.
#include "backend/client/BackendClient.h"
#include "engine/log/Log.h"
#include "game/online/ScoreEncoding.h"
#include "game/online/TallyhubManager.h"

namespace game {

// Sends in two steps: the statistics go first and their success handler starts the player-data
// write. The outcome returned here is shared with the handlers, which fill it in later, so the
// caller has to poll done(). Paths that send nothing settle it before returning.
std::shared_ptr<const ScoreSendOutcome> TallyhubManager::sendLeaderboard(
    RaceEvent raceEvent, const std::string& packagedData, std::string_view overrideDate,
    bool dailyChallenge) {
    auto outcome = std::make_shared<ScoreSendOutcome>();
    const std::optional<ScorePackage> package = ScorePackage::parse(packagedData);
    if (!package || package->time <= 0.0f) {
        // Nothing to send: the send is over, and its package may go.
        if (!package) {
            engine::log("sendLeaderboard(): the package does not read; nothing is sent");
        }
        outcome->succeeded = true;
        return outcome;
    }
    if (!loggedIn || !client_) {
        outcome->failed = true;
        return outcome;
    }
    const std::string shortName = RaceVocabulary::RaceEventToString(raceEvent);
    const std::string today = dates != nullptr ? dates->dateText() : std::string();

    // Worked out once and captured by value, so a change of the daily iteration while the request
    // is under way cannot alter the board this send names.
    const std::string board = dailyChallenge ? GetDailyChallengeLeaderboardName() : shortName;
    // The time travels with its run, which the service races again before the time counts;
    // the service keeps the run as the board's ghost ("RacerData_" + the board's key).
    backend::StatisticsUpdateRequest statistics;
    statistics.statistics.push_back(
        {board, ScoreEncoding::encodeTime(package->time), package->ghostText});
    backend::PlayerDataWriteRequest data;
    // Both daily boards share one racer name key, and no date is written for them. An event's keys
    // carry its own short name, so events do not overwrite each other.
    if (dailyChallenge) {
        data.data["RacerName_DC"] = package->racerName;
    } else {
        data.data["RacerName_" + shortName] = package->racerName;
        data.data["Date_" + shortName] = overrideDate.empty() ? today : std::string(overrideDate);
    }
    data.data["FlagNumber"] = package->flagNumber;
    // -1 means the total did not rise. The statistic, its text copy and its date are then all left
    // out, and the service's earlier values stay as they are.
    if (package->totalScore != -1) {
        statistics.statistics.push_back({TOTAL_SCORE_STATISTIC, package->totalScore});
        data.data["UserTotalScore"] = std::to_string(package->totalScore);
        data.data["Date_UserTotalScore"] = today;
    }

    // Each reply settles this send only, whatever event is selected when it arrives.
    const auto settle = [outcome] {
        // Acts only when both halves are done, so succeeded and failed are set together, once, and
        // never both true. Statistics accepted but data refused gives statisticsOk true and dataOk
        // false, which ends as failed.
        if (outcome->statisticsDone && outcome->dataDone) {
            outcome->succeeded = outcome->statisticsOk && outcome->dataOk;
            outcome->failed = !outcome->succeeded;
        }
    };
    // The request is complete before the statistics leave and is moved into this closure, which
    // keeps it until their reply arrives. `data` must not be used below this point.
    const auto writeData = [this, outcome, settle, data = std::move(data)] {
        client_->writePlayerData(
            data,
            [outcome, settle](const backend::EmptyReply&) {
                outcome->dataDone = outcome->dataOk = true;
                settle();
            },
            [this, outcome, settle](const backend::ApiError& error) {
                // A failed write counts the session as lost; the connection watch sets loggedIn
                // again at the next answer from the service.
                loggedIn = false;
                outcome->dataDone = true;
                logError("Error sending user data to leaderboard", error);
                settle();
            });
    };
    client_->updateStatistics(
        statistics,
        [outcome, settle, board, writeData](const backend::EmptyReply&) {
            // No settle() here: dataDone is still false, so the outcome stays open until the write
            // that follows has its reply.
            outcome->statisticsDone = outcome->statisticsOk = true;
            engine::log("sendLeaderboard(): the statistics of " + board + " were accepted");
            // Only after the time counts: a refused time leaves no name or date on the service
            // either, which the deletion check would read as a score the operator removed.
            writeData();
        },
        [this, outcome, settle](const backend::ApiError& error) {
            outcome->statisticsDone = true;
            // The data write is never started on this path. Without marking it done, settle()
            // would wait for a reply that cannot come and the caller would never see done().
            outcome->dataDone = true;
            // A refused run leaves loggedIn alone, so other requests can go on. settle() still
            // sets failed, so refused always comes with failed and a caller has to look at it to
            // tell the two cases apart.
            if (error.code == backend::errc::kRunNotReproduced) {
                // The session is fine; this run will never count.
                outcome->refused = true;
                logError("The time was not accepted by the leaderboard", error);
            } else {
                loggedIn = false;
                logError("Error sending time to leaderboard", error);
            }
            settle();
        });
    return outcome;
}

// Sends two independent requests and returns no outcome. A failure of either shows only in the log
// and in loggedIn turning false.
void TallyhubManager::SendTotalScore(std::int32_t totalScore) {
    if (!loggedIn || !client_ || totalScore == -1) {
        return;
    }
    client_->updateStatistics({{{TOTAL_SCORE_STATISTIC, totalScore}}}, nullptr,
                              [this](const backend::ApiError& error) {
                                  loggedIn = false;
                                  logError("Error sending time to leaderboard", error);
                              });
    const std::string today = dates != nullptr ? dates->dateText() : std::string();
    // Goes out without waiting for the statistics reply, unlike the write in sendLeaderboard:
    // there is no run here that the service could refuse.
    client_->writePlayerData(
        {{{"UserTotalScore", std::to_string(totalScore)}, {"Date_UserTotalScore", today}},
         "public"},
        nullptr, [this](const backend::ApiError& error) {
            loggedIn = false;
            logError("Error sending user data to leaderboard", error);
        });
}

// Asks for a single key and takes its presence as the answer, whatever text it holds. On a failure
// hasSentEventData stays false without meaning "not sent", so check succeeded first. Daily sends
// use another key and do not show here.
std::shared_ptr<const HasSentOutcome> TallyhubManager::GetHasSentEventData(RaceEvent raceEvent) {
    auto outcome = std::make_shared<HasSentOutcome>();
    if (!client_) {
        outcome->failed = true;
        return outcome;
    }
    const std::string key = "RacerName_" + RaceVocabulary::RaceEventToString(raceEvent);
    client_->readPlayerData(
        {thisUserTallyhubId, std::vector<std::string>{key}},
        [outcome, key](const backend::PlayerDataReadReply& reply) {
            outcome->hasSentEventData = reply.data.count(key) > 0;
            outcome->succeeded = true;
        },
        [outcome](const backend::ApiError& error) {
            outcome->failed = true;
            logError("Error retrieving RacerData:", error);
        });
    return outcome;
}

std::shared_ptr<const OwnEntryOutcome> TallyhubManager::getThisUserLeaderboardInfo(
    RaceEvent raceEvent, bool dailyChallenge) {
    auto outcome = std::make_shared<OwnEntryOutcome>();
    if (!loggedIn || !client_) {
        outcome->failed = true;
        return outcome;
    }
    const std::string statistic = dailyChallenge ? GetDailyChallengeLeaderboardName()
                                                 : RaceVocabulary::RaceEventToString(raceEvent);
    // Asks for a window of one entry around the player's own account, so the first entry of the
    // reply is the player's.
    client_->leaderboardAround(
        {thisUserTallyhubId, statistic, 1},
        [this, outcome](const backend::LeaderboardReply& reply) {
            // An empty reply is still a success: position and score keep their 0, which callers
            // read as not being on the board. Otherwise the score is the encoded value, such as
            // -832500 for 83.25 s.
            if (!reply.entries.empty()) {
                const backend::BoardEntry& own = reply.entries.front();
                setThisUserDisplayName(own.displayName);
                outcome->thisUserPosition = own.position;
                outcome->thisUserScore = own.value;
            }
            outcome->succeeded = true;
        },
        [this, outcome](const backend::ApiError& error) {
            loggedIn = false;
            outcome->failed = true;
            logError("Error getting leaderboard", error);
        });
    return outcome;
}

}  // namespace game
