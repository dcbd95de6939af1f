// The daily challenge's iteration and the record holders the result sheet shows.
#include <algorithm>

#include "backend/client/BackendClient.h"
#include "engine/log/Log.h"
#include "game/core/NumberForms.h"
#include "game/core/PlayerAttributes.h"
#include "game/online/ScoreEncoding.h"
#include "game/online/TallyhubManager.h"

namespace game {
namespace {

constexpr const char* kIterationKey = "DailyChallengeIteration";
/// The score of "no record yet": every time beats it.
constexpr float kNoRecordScore = 3.4028235e38f;

/// A record holder's name as the sheet may show it: the service's name characters only
/// (letters, digits, blanks), cut to the longest display name, so a hostile service cannot
/// put markup into the sheet.
std::string shownName(const std::string& name) {
    std::string shown;
    for (char c : name) {
        const bool allowed =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
        // Characters are dropped one by one, not whole tags: "<b>Al</b>" becomes "bAlb". Once the
        // limit is reached the rest is ignored.
        if (allowed && shown.size() < TallyhubManager::DISPLAY_NAME_MAX) {
            shown += c;
        }
    }
    return shown;
}

/// A holder's date when it reads as month/day/year digits; nothing otherwise.
std::optional<std::string> shownDate(const std::string& date) {
    // The empty text needs its own test, because all_of is true for an empty range. Only length
    // and characters are examined, not whether the parts form a real date.
    const bool dateLike = !date.empty() && date.size() <= TallyhubManager::MAX_DATE_LENGTH &&
                          std::all_of(date.begin(), date.end(),
                                      [](char c) { return c == '/' || (c >= '0' && c <= '9'); });
    return dateLike ? std::optional<std::string>(date) : std::nullopt;
}

}  // namespace

// Callers poll the two flags, so both are cleared first and one of them is raised when the answer
// is in. On failure the iteration and its event keep their earlier values.
void TallyhubManager::UpdateDailyChallengeInfo() {
    dailyChallengeInfoRetrieveSuccess = false;
    dailyChallengInfoRetrieveFail = false;
    const auto failed = [this](const backend::ApiError& error) {
        dailyChallengInfoRetrieveFail = true;
        logError(
            "GetMostRecentVersionString(): got error getting DailyChallengeIteration titleData",
            error);
    };
    if (!client_) {
        // With no client the failure is raised before this function returns, through the same
        // handler that a failed request uses.
        failed({0, backend::errc::kTransport, "no service to reach"});
        return;
    }
    client_->readTitleData(
        [this](const backend::TitleDataReply& reply) {
            const auto found = reply.data.find(kIterationKey);
            const std::optional<std::int32_t> iteration =
                found == reply.data.end() ? std::nullopt : parseInteger(found->second);
            // A missing key and a value that is not an integer are treated alike, as a failed
            // lookup.
            if (!iteration) {
                dailyChallengInfoRetrieveFail = true;
                engine::log(
                    "GetDailyChallengeIteration(): couldn't find DailyChallengeIteration title "
                    "data...");
                return;
            }
            dailyChallengeIteration = *iteration;
            // The event is derived from the iteration, so the two are always set together here.
            dailyChallengeRaceEvent = RaceVocabulary::GetRaceEventFromRandomSeed(*iteration);
            dailyChallengeInfoRetrieveSuccess = true;
        },
        failed);
}

std::string TallyhubManager::GetDailyChallengeLeaderboardName() const {
    // Neighbouring iterations use different boards: 42 gives remainder 0 and the even board, 43
    // the odd one. A negative odd number gives remainder -1, which is not 0 and so also selects
    // the odd board.
    return dailyChallengeIteration % 2 == 0 ? DAILY_CHALLENGE_LEADERBOARD_NAME_EVEN
                                            : DAILY_CHALLENGE_LEADERBOARD_NAME_ODD;
}

void TallyhubManager::GetWorldRecordInfo(RaceEvent raceEvent, RecordInfo& info) {
    lookUpRecord(RaceVocabulary::RaceEventToString(raceEvent),
                 "Date_" + RaceVocabulary::RaceEventToString(raceEvent), info,
                 "GetWorldRecordInfo(): failed to get leaderbaord",
                 "GetWorldRecordInfo(): couldn't get user data for the world record holder");
}

void TallyhubManager::GetDailyChallengeRecordInfo(RecordInfo& info) {
    // The board is chosen from the iteration held at the time of the call, so
    // UpdateDailyChallengeInfo should have succeeded first. The empty date key means that no date
    // is looked up.
    lookUpRecord(GetDailyChallengeLeaderboardName(), "", info,
                 "GetDailyChallengeRecordInfo(): failed to get leaderbaord",
                 "GetDailyChallengeRecordInfo(): couldn't get user data for the daily record "
                 "holder");
}

// Works in two steps: the board gives the top entry's name and score, then that account's data
// gives flag and date. The replies write through the address of info, so it must stay alive until
// the lookup has ended.
void TallyhubManager::lookUpRecord(const std::string& statistic, const std::string& dateKey,
                                   RecordInfo& info, const char* boardFailure,
                                   const char* dataFailure) {
    // Each lookup takes a new number and records it for its target. If lookup 7 is still open when
    // 8 starts on the same info, the replies to 7 find 8 recorded and change nothing.
    const std::uint64_t lookup = ++nextLookup_;
    lookups_[&info] = lookup;
    RecordInfo* target = &info;
    // Only the latest lookup into a target may fill it.
    const auto current = [this, target, lookup] { return lookups_[target] == lookup; };
    if (!client_) {
        info.failed = true;
        engine::log(boardFailure);
        return;
    }
    client_->leaderboard(
        {statistic, 0, 1},
        [this, target, current, dateKey, dataFailure](const backend::LeaderboardReply& reply) {
            if (!current()) {
                return;
            }
            // An empty board is a valid answer, not a failure: the sheet gets a blank name, the
            // default flag and a score that any time beats.
            if (reply.entries.empty()) {
                target->name.clear();
                target->score = kNoRecordScore;
                target->flag = RecordInfo::DEFAULT_FLAG;
                target->succeeded = true;
                return;
            }
            const backend::BoardEntry& top = reply.entries.front();
            // Name and score are filled in now, but succeeded stays untouched until the second
            // request ends, so a caller waiting on it gets the flag and date as well.
            target->name = shownName(top.displayName);
            target->score = ScoreEncoding::decodeTime(top.value);
            client_->readPlayerData(
                {top.accountId, std::nullopt},
                [target, current, dateKey](const backend::PlayerDataReadReply& data) {
                    // Checked again because a newer lookup may have begun between the two replies.
                    if (!current()) {
                        return;
                    }
                    if (const auto flag = data.data.find("FlagNumber"); flag != data.data.end()) {
                        const std::optional<std::int32_t> number = parseInteger(flag->second.value);
                        // Accepts 0 up to FLAG_COUNT - 1; anything else, or text that is not a
                        // number, leaves the flag that info already held.
                        if (number && *number >= 0 && *number < PlayerAttributes::FLAG_COUNT) {
                            target->flag = *number;
                        }
                    }
                    if (const auto date = data.data.find(dateKey);
                        !dateKey.empty() && date != data.data.end()) {
                        // A date that does not pass shownDate leaves the target's present date in
                        // place.
                        target->date = shownDate(date->second.value).value_or(target->date);
                    }
                    target->succeeded = true;
                },
                [target, current, dataFailure](const backend::ApiError& error) {
                    if (!current()) {
                        return;
                    }
                    logError(dataFailure, error);
                    // The name and score are already known, so missing holder data still counts as
                    // success; flag and date keep what info held before.
                    target->succeeded = true;
                });
        },
        [target, current, boardFailure](const backend::ApiError& error) {
            if (!current()) {
                return;
            }
            target->failed = true;
            logError(boardFailure, error);
        });
}

}  // namespace game
