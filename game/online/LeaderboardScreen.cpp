// The leaderboard screen: boards, pages, the player's own standing and a row's ghost.
#include <charconv>

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/core/PlayerAttributes.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/SetupManager.h"
#include "game/flow/TipsManager.h"
#include "game/flow/screens/Widgets.h"
#include "game/online/BoardText.h"
#include "game/online/LeaderboardEntryButtonController.h"
#include "game/online/LeaderboardManager.h"
#include "game/online/OnlineServices.h"
#include "game/online/ScoreEncoding.h"
#include "game/race/ResultText.h"
#include "game/race/UserRecords.h"

namespace game {
namespace {

// This name and the next are used both to start and to stop the routines. SetLeaderboard relies on
// the two matching to end the work of an earlier board.
constexpr const char* kPageRoutine = "pageRoutine";
constexpr const char* kRankRoutine = "getThisUserInfo";
// Shown in the rank line when the player has no result of their own for the board.
constexpr const char* kNoStanding = "--";
constexpr const char* kSeparator = "  \u2022  ";
constexpr const char* kChosenPrefix = "ChosenOnlineRacer";
constexpr int kChosenIdDigits = 8;
/// A page that held fewer entries than this was the board's last.
constexpr int kFullPagePieces = 9;

std::string fixed(float value, int decimals) {
    // to_chars never looks at the locale, unlike printf.
    char buffer[64];
    // The longest float has 39 digits before the point, so 64 characters hold it with the one or
    // two decimals used here. On an error the result is an empty string.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, error == std::errc{} ? end : buffer);
}

/// "#r  •  top p%": p with two decimals below 1 %, else with one.
std::string rankText(std::int64_t position, std::optional<std::int64_t> players) {
    // Positions count from 0 and ranks from 1. Position 4 among 200 players gives "#5" and "top
    // 2.5%"; position 0 among 1000 gives "top 0.10%".
    const std::int64_t rank = position + 1;
    std::string line = std::string(kSeparator) + "#" + std::to_string(rank);
    if (players) {
        // A count that has not caught up with the player counts the player in.
        const auto counted = static_cast<float>(std::max(*players, rank));
        // `counted` is at least `rank`, and `rank` at least 1 for a position from 0, so this
        // neither divides by zero nor passes 100. Position 9 with a count of 5 is taken as 10 of
        // 10, which is 100.0%.
        const float percent = static_cast<float>(rank) / counted * 100.0f;
        line += std::string(kSeparator) + "top " + fixed(percent, percent < 1.0f ? 2 : 1) + "%";
    }
    return line;
}

}  // namespace

void LeaderboardManager::bindScreen() {
    // Each event's value is also the index of its button. The listeners are added, not replaced,
    // so a second call would make one press act twice. They hold `this`, so the manager must live
    // as long as the buttons can be pressed.
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        widgets.eventButtons[static_cast<std::size_t>(e)]->onClick.addListener(
            [this, e] { OnLeaderboardButtonPressRaceEvent(e); });
    }
    widgets.totalButton->onClick.addListener([this] { OnLeaderboardButtonPressTotalScore(); });
    widgets.dailyButton->onClick.addListener([this] { OnLeaderboardButtonPressDailyChallenge(); });
    widgets.previousPage->onClick.addListener([this] { prevPage(); });
    widgets.nextPage->onClick.addListener([this] { nextPage(); });
    widgets.refresh->onClick.addListener([this] { refresh(); });
    widgets.yourRankButton->onClick.addListener([this] { OnMyRankButtonClick(); });
    for (LeaderboardEntryButtonController* row : rows) {
        // The row is read when it is pressed, not when it is bound, so the press uses whichever
        // entry showRows last put there.
        row->widgets.button->onClick.addListener([this, row] { OnLeaderboardEntryPress(*row); });
    }
}

void LeaderboardManager::OnLeaderboardScreenShown() {
    // Must come before the board is chosen: it turns the "select event" hint on, and
    // SetLeaderboard turns it off again.
    setEmpty();
    widgets.notice->text.clear();
    if (!gc->hasFirstLeaderboard) {
        gc->tipsManager->showTips_leaderboard();
    }
    // This is the game-wide mode in RaceVocabulary, not this object's member of the same name,
    // which follows the board last asked for.
    if (RaceVocabulary::DAILY_CHALLENGE) {
        SetLeaderboardDailyChallenge(false);
    } else {
        SetLeaderboard(gc->setupManager->selectedRaceEvent, true, PAGE_SIZE, true, false);
    }
}

void LeaderboardManager::setEmpty() {
    for (const LeaderboardRowWidgets& row : widgets.rows) {
        row.button->gameObject().setActive(false);
    }
    widgets.eventText->text.clear();
    widgets.loadingIcon->setActive(false);
    widgets.noConnectionIndicator->setActive(false);
    widgets.selectEventIndicator->setActive(true);
}

void LeaderboardManager::SetEventText(RaceEvent raceEvent, bool dailyChallenge) {
    widgets.eventText->text = (dailyChallenge ? std::string(DAILY_BOARD_PREFIX) : std::string()) +
                              RaceVocabulary::RaceEventToStringFancy(raceEvent);
}

// Covers the buttons that choose a board. Paging, refresh and the rank button stay as they are, so
// a page can still be changed while another loads.
void LeaderboardManager::setBoardButtonsInteractable(bool interactable) {
    for (engine::Button* b : widgets.eventButtons) {
        b->interactable = interactable;
    }
    widgets.totalButton->interactable = interactable;
    widgets.dailyButton->interactable = interactable;
}

void LeaderboardManager::SetLeaderboard(RaceEvent raceEvent, bool fromPageZero, int numberOfResults,
                                        bool updateLeaderboardButtons, bool dailyChallenge) {
    // The page and the rank line of an earlier board would land on this one.
    stopRoutine(kPageRoutine);
    // Both routines are stopped before any shared state changes, so neither can write its rows or
    // its position over the new board's.
    stopRoutine(kRankRoutine);
    // Set even when the rows are not to be updated. showRows and the paging methods read it later
    // to know which kind of board is meant.
    DAILY_CHALLENGE = dailyChallenge;
    if (updateLeaderboardButtons) {
        widgets.selectEventIndicator->setActive(false);
        widgets.yourRankButton->interactable = false;
        // The old position belongs to another request. Until the rank routine reads a new one,
        // OnMyRankButtonClick does nothing.
        ownPosition_.reset();
        selectedRaceEvent = raceEvent;
        // Hides all the rows now; showRows turns on just those it fills, so a short page leaves no
        // old entries below it.
        for (const LeaderboardRowWidgets& row : widgets.rows) {
            row.button->gameObject().setActive(false);
        }
        // Without `fromPageZero` the caller has already put the wanted page in pageNum.
        if (fromPageZero) {
            pageNum = 0;
        }
        widgets.pageNumText->text = std::to_string(pageNum + 1);
        SetEventText(raceEvent, dailyChallenge);
    }
    // Runs beside the page routine, so the rank line and the rows can arrive in either order.
    startRoutine(kRankRoutine, getThisUserInfo(raceEvent, dailyChallenge));
    startRoutine(kPageRoutine, pageRoutine(raceEvent, pageNum, numberOfResults,
                                           updateLeaderboardButtons, dailyChallenge));
}

engine::Routine LeaderboardManager::pageRoutine(RaceEvent raceEvent, int page, int numberOfResults,
                                                bool updateLeaderboardButtons,
                                                bool dailyChallenge) {
    widgets.noConnectionIndicator->setActive(false);
    widgets.loadingIcon->setActive(true);
    // Each way out of this routine turns the buttons on again. If the routine is stopped while it
    // waits, that falls to the page routine SetLeaderboard starts in its place.
    setBoardButtonsInteractable(false);
    const auto unavailable = [this] {
        widgets.noConnectionIndicator->setActive(true);
        widgets.loadingIcon->setActive(false);
        setBoardButtonsInteractable(true);
    };
    auto loggedIn = std::make_shared<bool>(false);
    // A request without a session would fail at once, so the login is settled first.
    co_await ensureSession(loggedIn);
    if (!*loggedIn) {
        unavailable();
        co_return;
    }
    // Page 3 at 10 a page starts at position 30. The cast comes before the multiplication, so the
    // product is worked out in 64 bits.
    const std::shared_ptr<const PageOutcome> result =
        tallyhub->getLeaderboard(raceEvent, static_cast<std::int64_t>(page) * numberOfResults,
                                 numberOfResults, dailyChallenge);
    if (!result->done()) {
        // The plain pointer stays valid because `result` lives in the routine's own frame for as
        // long as it waits.
        const PageOutcome* waiting = result.get();
        co_await engine::until([waiting] { return waiting->done(); });
    }
    if (result->failed) {
        unavailable();
        co_return;
    }
    if (updateLeaderboardButtons) {
        showRows(result->leaderboardString, raceEvent);
    }
    widgets.loadingIcon->setActive(false);
    setBoardButtonsInteractable(true);
}

void LeaderboardManager::showRows(const std::string& leaderboardString, RaceEvent raceEvent) {
    // Counted from the whole string, before entries are skipped below, so a page with hidden zero
    // entries can still count as full for nextPage.
    resultsPerPage = static_cast<int>(pageStringPieces(leaderboardString));
    const bool total = raceEvent == RaceVocabulary::TOTAL_SCORE_EVENT && !DAILY_CHALLENGE;
    std::size_t row = 0;
    for (const PageEntry& entry : parsePageString(leaderboardString)) {
        // An entry of value 0 is not shown and takes up no row: values 5, 0 and 7 fill rows 0 and
        // 1. Entries beyond the last row are passed over as well.
        if (entry.value == 0 || row == rows.size()) {
            continue;
        }
        // The total board holds plain points, while the others hold times in encoded form. The
        // daily board is always read as a time.
        const float score =
            total ? static_cast<float>(entry.value) : ScoreEncoding::decodeTime(entry.value);
        rows[row]->init(*this, raceEvent, DAILY_CHALLENGE, entry.accountId, entry.position,
                        entry.displayName, score, entry.date, entry.flagNumber);
        // The player finds their own line at a glance.
        rows[row]->widgets.username->color =
            board_text::sameAccount(entry.accountId, tallyhub->thisUserTallyhubId)
                ? widgets::kAccent
                : engine::colors::kWhite;
        rows[row]->widgets.button->gameObject().setActive(true);
        ++row;
    }
}

engine::Routine LeaderboardManager::getThisUserInfo(RaceEvent raceEvent, bool dailyChallenge) {
    engine::Text& line = *widgets.yourRankNumText;
    // A player who chose not to send results sees just the local one; neither the board nor the
    // player count is asked for.
    const bool prevent = gc->userChoicePreventLeaderboardSend;
    const bool total = raceEvent == RaceVocabulary::TOTAL_SCORE_EVENT && !dailyChallenge;
    std::string local;
    if (total) {
        // A stored total of 0 counts as no result.
        const std::int32_t s = readKey(*store, keys::totalScore);
        local = s == 0 ? std::string() : std::to_string(s) + "pts";
    } else {
        const UserRecords records(*store);
        const float t =
            dailyChallenge ? records.getUserDailyRecord() : records.getUserRecordTime(raceEvent);
        // Two different marker values mean "no time yet", one of them for the daily record. Either
        // must be caught here, or the marker would be shown as a time.
        const bool none =
            t == UserRecords::DEFAULT_RECORD_TIME || t == UserRecords::NO_DAILY_RECORD;
        local = none ? std::string() : formatTwoDecimals(t) + "s";
    }
    if (local.empty() || prevent) {
        line.text = local.empty() ? kNoStanding : local;
        widgets.yourRankButton->interactable = !local.empty();
        co_return;
    }
    // Both requests go out before the wait, so they run side by side.
    const std::shared_ptr<const OwnEntryOutcome> own =
        tallyhub->getThisUserLeaderboardInfo(raceEvent, dailyChallenge);
    // No count is asked for on the daily board, so its line shows the rank without a percentage.
    const std::shared_ptr<const PlayerCountOutcome> count =
        dailyChallenge ? nullptr : tallyhub->GetLeaderboardPlayerCount(raceEvent);
    if (!own->done() || (count && !count->done())) {
        // Plain pointers are enough, as `own` and `count` keep the outcomes alive in this
        // routine's frame. A null count has nothing to wait for.
        const OwnEntryOutcome* ownWaiting = own.get();
        const PlayerCountOutcome* countWaiting = count.get();
        co_await engine::until([ownWaiting, countWaiting] {
            return ownWaiting->done() && (countWaiting == nullptr || countWaiting->done());
        });
    }
    // A standing that did not arrive leaves the line as it was, and no jump to it.
    if (own->failed || (count && count->failed)) {
        co_return;
    }
    // A score of 0 is how a player without an entry is recognised. The position is then not kept,
    // as it would point at no real line.
    if (own->thisUserScore == 0) {
        // Kept here, not (yet) on the board.
        line.text = local;
        co_return;
    }
    // Stored before the button is enabled, so a press finds a position to jump to.
    ownPosition_ = own->thisUserPosition;
    line.text = local + rankText(own->thisUserPosition,
                                 count ? std::optional<std::int64_t>(count->numPlayersInLeaderboard)
                                       : std::nullopt);
    widgets.yourRankButton->interactable = true;
}

void LeaderboardManager::OnMyRankButtonClick() {
    if (!ownPosition_) {
        return;
    }
    // For positions from 0 this is the position divided by the page size, rounded down. Position
    // 23 gives 33 / 10 = 3, less 1 is page 2, which holds positions 20 to 29 and is shown as page
    // 3.
    pageNum = static_cast<int>((*ownPosition_ + PAGE_SIZE) / PAGE_SIZE - 1);
    SetLeaderboard(selectedRaceEvent, false, PAGE_SIZE, true, DAILY_CHALLENGE);
}

void LeaderboardManager::nextPage() {
    // The count is one more than the entries: nine entries make ten pieces and go on, eight make
    // nine and stay.
    if (resultsPerPage > kFullPagePieces) {
        ++pageNum;
        SetLeaderboard(selectedRaceEvent, false, PAGE_SIZE, true, DAILY_CHALLENGE);
    }
}

void LeaderboardManager::prevPage() {
    // Keeps pageNum from going below 0, the first page.
    if (pageNum > 0) {
        --pageNum;
        SetLeaderboard(selectedRaceEvent, false, PAGE_SIZE, true, DAILY_CHALLENGE);
    }
}

void LeaderboardManager::refresh() {
    SetLeaderboard(selectedRaceEvent, true, PAGE_SIZE, true, false);
}

void LeaderboardManager::SetLeaderboardDailyChallenge(bool recheckDailyChallenge) {
    startRoutine("_SetLeaderboardDailyChallenge",
                 _SetLeaderboardDailyChallenge(recheckDailyChallenge));
}

engine::Routine LeaderboardManager::_SetLeaderboardDailyChallenge(bool recheckDailyChallenge) {
    if (recheckDailyChallenge) {
        tallyhub->UpdateDailyChallengeInfo();
        const TallyhubManager* session = tallyhub;
        // Waits for whichever flag comes first, so a failed read ends the wait too.
        co_await engine::until([session] {
            return session->dailyChallengeInfoRetrieveSuccess ||
                   session->dailyChallengInfoRetrieveFail;
        });
        // On a failure the board already shown is left untouched.
        if (!tallyhub->dailyChallengeInfoRetrieveSuccess) {
            co_return;
        }
    }
    // The event the session holds is preferred. When it isn't a valid race event, the event is
    // worked out from the iteration number instead.
    const RaceEvent daily =
        RaceVocabulary::IsRaceEvent(tallyhub->dailyChallengeRaceEvent)
            ? tallyhub->dailyChallengeRaceEvent
            : GlobalController::GetDailyChallengeRaceEvent(tallyhub->dailyChallengeIteration);
    SetLeaderboard(daily, true, PAGE_SIZE, true, true);
}

void LeaderboardManager::OnLeaderboardEntryPress(const LeaderboardEntryButtonController& row) {
    const std::string name = censor != nullptr ? censor->censor(row.userName) : row.userName;
    // Checked before any download is started. It is the same test as in showRows, so the daily
    // board doesn't count as the total score.
    if (row.raceEvent == RaceVocabulary::TOTAL_SCORE_EVENT && !row.dailyChallenge) {
        widgets.notice->text = "The total score has no ghost: choose an event's board";
        return;
    }
    if (board_text::sameAccount(row.pfid, tallyhub->thisUserTallyhubId)) {
        widgets.notice->text = "That is you: your own ghost races when you choose it";
        return;
    }
    // The id and the names are passed by value, because the row may show another player by the
    // time the download ends.
    startRoutine("fetchChosenGhost",
                 fetchChosenGhost(row.raceEvent, row.pfid, name, row.dailyChallenge));
}

engine::Routine LeaderboardManager::fetchChosenGhost(RaceEvent raceEvent, std::string pfid,
                                                     std::string name, bool dailyChallenge) {
    widgets.notice->text = "Getting " + name + "'s ghost...";
    auto loggedIn = std::make_shared<bool>(false);
    co_await ensureSession(loggedIn);
    // Starts as not saved, so a failed login skips the download and ends in the same failure
    // notice.
    auto result = std::make_shared<Download>();
    if (*loggedIn) {
        // A new id is made for each fetch, and the key written below is what ties it to the event.
        const std::string id =
            PlayerAttributes::generateID(kChosenPrefix, kChosenPrefix, kChosenIdDigits);
        co_await downloadRacer(raceEvent, pfid, id, CHOSEN_GHOST_SLOT, false, dailyChallenge,
                               result);
        const TextKey key = dailyChallenge ? keys::chosenOnlineRacerDailyChallenge
                                           : keys::chosenOnlineRacer(raceEvent);
        // The choice is written only after the racer is saved, so the key is not pointed at a
        // racer that didn't arrive. If the write fails, `saved` turns false and the notice reports
        // a failure.
        result->saved = result->saved && writeKey(*store, key, id);
    }
    std::string race = dailyChallenge ? std::string("daily challenge")
                                      : RaceVocabulary::RaceEventToStringFancy(raceEvent);
    // Cuts trailing spaces so the name ends the sentence cleanly. For a text of nothing but
    // spaces, npos + 1 wraps to 0 and the whole text is erased.
    race.erase(race.find_last_not_of(' ') + 1);
    widgets.notice->text = result->saved ? name + "'s ghost races you in your next " + race
                                         : "Couldn't get " + name + "'s ghost";
}

}  // namespace game
