/*
 * Judges the user's finish against the bests and records held by the race manager, adds a line to
 * the results text for each finisher, and fills the header in a routine that waits for login and
 * lookup. The header routine first sets both record times to NO_SCORE and later to the backend's
 * score, and evaluateUserFinish compares the finish with whatever stands there. Its verdict
 * becomes resultTag, which addFinisherLine prints, so the user must be evaluated before that line
 * is added. Starting the header replaces the results text, so it has to come before the finish
 * lines.
 */
#include "game/race/ResultSheet.h"

#include "engine/log/Log.h"
#include "engine/text/Utf8.h"
#include "game/race/FirstTimeFlags.h"
#include "game/race/RaceManager.h"
#include "game/race/ResultText.h"
#include "game/race/UserRecords.h"

namespace game {
namespace {

// The race event's number is appended, so a new best in event 1 sets "new_ghosts_needed_1".
constexpr const char* kNewGhostsNeededPrefix = "new_ghosts_needed_";
constexpr const char* kNewGhostsNeededDaily = "new_ghosts_needed_dc";
constexpr const char* kFinishedFirstRaceKey = "finishedFirstRace";
constexpr const char* kHeaderSprite = "<sprite=668>";
/// The record the backend reports for a board nobody is on yet.
constexpr float kNoRecordScore = 3.4028235e38f;

// Signed, because callers subtract it from a pad width: a long name must give a negative width,
// which padLeft takes as no padding, and not a huge unsigned one.
std::int64_t utf16Width(const std::string& text) {
    return static_cast<std::int64_t>(engine::utf16Length(text));
}

std::string tag(std::string_view color, const char* label) {
    return " <color=" + std::string(color) + ">" + label + "</color>";
}

void setText(engine::Text* widget, const std::string& text) {
    if (widget != nullptr) {
        widget->text = text;
    }
}

}  // namespace

void ResultSheet::celebrate() {
    if (rm->screens != nullptr) {
        rm->screens->CelebratoryFlashStart();
    }
    if (rm->sound != nullptr) {
        rm->sound->PlaySound(SoundPlayer::CHEERING);
    }
}

void ResultSheet::storeFlag(const std::string& key) {
    if (rm->store != nullptr && !rm->store->setInt(key, 1)) {
        engine::log("ResultSheet: could not store " + key);
    }
}

// Each test asks for 0 < x, so zero, a negative time or NaN earns nothing, and an equal time is no
// best. The tests add up: in an ordinary race with a personal best of 11.00 and a world record of
// 10.60, a finish of 10.50 is tagged PB and WR, while 10.80 gets PB alone. Only flags go to the
// store here; the new time itself goes to the race manager and the attributes.
void ResultSheet::evaluateUserFinish(float x) {
    if (rm == nullptr) {
        return;
    }
    PlayerAttributes* att = rm->playerAtt;
    std::string resultTag;
    // The range check guards the array index: an id that is no race event leaves personalBests
    // alone.
    const auto setBest = [&](float time) {
        if (att != nullptr && RaceVocabulary::IsRaceEvent(rm->raceEvent)) {
            att->personalBests[static_cast<std::size_t>(rm->raceEvent)] = time;
        }
    };
    const std::string eventFlag = kNewGhostsNeededPrefix + std::to_string(rm->raceEvent);
    if (RaceVocabulary::DAILY_CHALLENGE) {
        if (0.0f < x && x < rm->userDPB_time) {
            rm->userDPB = true;
            rm->userDPB_time = x;
            setBest(x);
            storeFlag(eventFlag);
            storeFlag(kNewGhostsNeededDaily);
            resultTag += tag(RaceVocabulary::RESULT_COLOR_DB, "DB");
            celebrate();
        }
        // Once the header has started, dwr_time is NO_SCORE, the lowest float, until the lookup
        // succeeds, so no finish counts as a record while the answer is pending or has failed. An
        // empty board reports the largest float instead, which any real time beats.
        if (0.0f < x && x < rm->dwr_time) {
            rm->playerDWR = true;
            resultTag += tag(RaceVocabulary::RESULT_COLOR_DR, "DR");
        }
    }
    if (0.0f < x && x < rm->userPB_time) {
        rm->userPB = true;
        rm->userPB_time = x;
        setBest(x);
        storeFlag(eventFlag);
        resultTag += tag(RaceVocabulary::RESULT_COLOR_PB, "PB");
        celebrate();
    }
    // In a daily challenge the header leaves wr_time at NO_SCORE, so this test fails there.
    if (0.0f < x && x < rm->wr_time) {
        rm->playerWR = true;
        resultTag += tag(RaceVocabulary::RESULT_COLOR_WR, "WR");
    }
    // Assigned even when empty, which clears the tag of an earlier finish.
    if (att != nullptr) {
        att->resultTag = resultTag;
    }
    if (!FirstTimeFlags::finishedFirstRace) {
        FirstTimeFlags::finishedFirstRace = true;
        storeFlag(kFinishedFirstRaceKey);
    }
}

// The pad width shrinks by the name's length so that the times line up: "Anna" leaves 25 - 4 = 21
// for the time, and "10.50" gets 16 blanks before it. From 20 units of name on, a five-character
// time follows without blanks.
std::string ResultSheet::FinisherLine(int flagNumber, const std::string& color,
                                      const std::string& name, float x,
                                      const std::string& resultTag) const {
    const std::string shownName = censor != nullptr ? censor->censor(name) : name;
    return GetFlagTag(flagNumber) + " <color=" + color + ">" + shownName + "</color>" +
           padLeft(formatTwoDecimals(x), FINISHER_PAD_WIDTH - utf16Width(name)) + " " + resultTag;
}

void ResultSheet::addFinisherLine(engine::GameObject& racer, int place, float x) {
    auto* att = racer.getComponent<PlayerAttributes>();
    if (att == nullptr) {
        return;
    }
    const std::string line =
        FinisherLine(att->flagNumber, att->resultColor, att->racerName, x, att->resultTag);
    att->resultString = "h";
    if (resultsText_results == nullptr) {
        return;
    }
    // Compared by address, so another racer with the same name is not marked as the user.
    const bool isUser = rm != nullptr && &racer == rm->player;
    if (isUser) {
        resultsText_results->text += "\n<color=blue>" + std::to_string(place) + "</color>  " + line;
    } else {
        resultsText_results->text += "\n" + std::to_string(place) + "  " + line;
    }
}

void ResultSheet::SetClockText(float time, const std::string& name) {
    if (clock != nullptr) {
        clock->SetClockText(time, name);
    }
}

std::string ResultSheet::GetDisplayName() const {
    return rm != nullptr && rm->store != nullptr ? rm->store->getString(DISPLAY_NAME_KEY) : "";
}

int ResultSheet::GetFlagNumber() const {
    return rm != nullptr && rm->store != nullptr ? rm->store->getInt(FLAG_NUMBER_KEY, 0) : 0;
}

// Stopping first keeps two header routines from running at once and both writing the texts and
// record fields.
void ResultSheet::startResultSheetHeader() {
    stopRoutine("setResultSheetHeader");
    startRoutine("setResultSheetHeader", setResultSheetHeader());
}

std::string ResultSheet::dailyBestText() const {
    const std::string open =
        "<color=" + std::string(RaceVocabulary::RESULT_COLOR_DB) + "><u>Daily personal best</u>\n";
    const float best = rm->store != nullptr ? UserRecords(*rm->store).getUserDailyRecord()
                                            : UserRecords::NO_DAILY_RECORD;
    // A store without the key reads as the no-record default, which counts as none as well.
    if (best == UserRecords::DEFAULT_RECORD_TIME || best == UserRecords::NO_DAILY_RECORD) {
        return open + "None</color>";
    }
    return open + formatTwoDecimals(best) + "   " + GetFlagTag(GetFlagNumber()) + " " +
           GetDisplayName() + "</color>";
}

std::string ResultSheet::personalBestText() const {
    const std::string open =
        "<color=" + std::string(RaceVocabulary::RESULT_COLOR_PB) + "><u>个人最好</u>\n";
    if (rm->store == nullptr) {
        return open + "None</color>";
    }
    const UserRecords records(*rm->store);
    const float best = records.getUserRecordTime(rm->raceEvent);
    if (best == UserRecords::DEFAULT_RECORD_TIME) {
        return open + "None</color>";
    }
    const std::string name = GetDisplayName();
    return open + formatTwoDecimals(best) + "   " + GetFlagTag(GetFlagNumber()) + " " + name + " " +
           padLeft(records.getUserRecordDate(rm->raceEvent), RECORD_PAD_WIDTH - utf16Width(name)) +
           "</color>";
}

engine::Routine ResultSheet::setResultSheetHeader() {
    if (rm == nullptr) {
        co_return;
    }
    // The heading goes up first, so finish lines that come in while the backend is still
    // answering are kept.
    setText(resultsText_results, RESULTS_HEADING);
    std::string recordText;
    rm->wr_time = RecordInfo::NO_SCORE;
    rm->dwr_time = RecordInfo::NO_SCORE;

    if (lookups != nullptr && !lookups->loggedIn()) {
        // An error left from an earlier attempt would end the wait below at once.
        lookups->clearLoginError();
        lookups->handleLogin(true, false);
        RecordLookups* session = lookups;
        // A login error ends the wait too; the lookups are started all the same and report through
        // their own flags.
        co_await engine::until([session] { return session->loggedIn() || session->loginError(); });
    }

    std::string header;
    const std::string eventName = RaceVocabulary::RaceEventToStringFancy(rm->raceEvent);
    if (RaceVocabulary::DAILY_CHALLENGE) {
        header = std::string(kHeaderSprite) + " 赛跑日: " + eventName + " " + kHeaderSprite;
        recordText = dailyBestText();
        // Fresh flags are needed, since a success left from the previous lookup would end the wait
        // before the new answer. The record is a member because the lookup may write to it long
        // after the call has returned.
        dailyRecordInfo = RecordInfo{};
        if (lookups != nullptr) {
            lookups->GetDailyChallengeRecordInfo(dailyRecordInfo);
            co_await engine::until(
                [this] { return dailyRecordInfo.succeeded || dailyRecordInfo.failed; });
        } else {
            dailyRecordInfo.failed = true;
        }
        if (dailyRecordInfo.succeeded) {
            rm->dwr_name = dailyRecordInfo.name;
            rm->dwr_time = dailyRecordInfo.score;
            rm->dwr_flag = dailyRecordInfo.flag;
            if (rm->dwr_time != kNoRecordScore) {
                recordText += " <color=" + std::string(RaceVocabulary::RESULT_COLOR_DR) +
                              "><u>\n\nDaily world record</u>\n" + formatTwoDecimals(rm->dwr_time) +
                              "   " + GetFlagTag(rm->dwr_flag) + " " + rm->dwr_name + "</color>";
            }
        } else {
            rm->dwr_name = "NA";
        }
    } else {
        header = std::string(kHeaderSprite) + " " + eventName + " " + kHeaderSprite;
        recordText = personalBestText();
        worldRecordInfo = RecordInfo{};
        if (lookups != nullptr) {
            lookups->GetWorldRecordInfo(rm->raceEvent, worldRecordInfo);
            co_await engine::until(
                [this] { return worldRecordInfo.succeeded || worldRecordInfo.failed; });
        } else {
            worldRecordInfo.failed = true;
        }
        if (worldRecordInfo.succeeded) {
            rm->wr_name = worldRecordInfo.name;
            rm->wr_time = worldRecordInfo.score;
            rm->wr_date = worldRecordInfo.date;
            rm->wr_flag = worldRecordInfo.flag;
        }
        // An empty board has no record to show; every time beats its score.
        if (worldRecordInfo.succeeded && rm->wr_time != kNoRecordScore) {
            recordText += "  <color=" + std::string(RaceVocabulary::RESULT_COLOR_WR) +
                          "><u>\n\n世界最好</u>\n" + formatTwoDecimals(rm->wr_time) + "   " +
                          GetFlagTag(rm->wr_flag) + " " + rm->wr_name + " " +
                          padLeft(rm->wr_date, RECORD_PAD_WIDTH - utf16Width(rm->wr_name)) +
                          "</color>";
        } else if (!worldRecordInfo.succeeded) {
            rm->wr_name = "NA";
        }
    }
    // Both texts are set together after the answer, so the widgets keep their former content while
    // the routine waits.
    setText(resultsText_eventHeader, header);
    setText(resultsText_wrAndPb, recordText);
}

}  // namespace game
