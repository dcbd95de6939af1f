#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"
#include "engine/text/ProfanityCensor.h"
#include "game/core/RaceVocabulary.h"
#include "game/flow/LeaderboardScreenHooks.h"
#include "game/flow/screens/Screens.h"
#include "game/online/TallyhubManager.h"

namespace game {

class GlobalController;
class LeaderboardEntryButtonController;
class OnlineServices;

/// The leaderboard screen's object: the screen itself (one board at a time, ten entries a
/// page, paging, the player's own standing, a row's press fetching that player's ghost, the
/// tip of the first visit), and
/// the search for other players' ghosts near the player's rank, which the online services
/// start before a race. Every board read it makes is its own request with its own outcome,
/// so the screen and a search never read each other's results.
class LeaderboardManager : public engine::Component, public LeaderboardScreenHooks {
  public:
    /// Entries per page.
    static constexpr int PAGE_SIZE = 10;
    /// The most racers one search downloads.
    static constexpr int MAX_DOWNLOADS = 7;
    /// Real seconds between two looks of a search's watch at the session.
    static constexpr double WATCH_SECONDS = 0.5;
    /// The download slots beside the search's 0 to 6: the ghost chosen on the screen.
    static constexpr int CHOSEN_GHOST_SLOT = 7;
    /// The board name's prefix on the daily challenge's board.
    static constexpr const char* DAILY_BOARD_PREFIX = "赛跑日 ";

    // Links, set by the installer; each must outlive this.
    TallyhubManager* tallyhub = nullptr;
    OnlineServices* services = nullptr;
    GlobalController* gc = nullptr;
    engine::PreferenceStore* store = nullptr;
    /// Masks offensive words in names; null shows them as they are.
    const engine::ProfanityCensor* censor = nullptr;
    LeaderboardScreenWidgets widgets;
    /// One per row, in row order.
    std::array<LeaderboardEntryButtonController*, LeaderboardScreenWidgets::ROWS> rows{};

    // The ghost search, by race event: both true while idle, both false while one runs.
    std::array<bool, RaceVocabulary::TotalNumberOfRaceEvents> findOnlineGhostsNearPlayerSuccess{
        true, true, true, true, true, true};
    std::array<bool, RaceVocabulary::TotalNumberOfRaceEvents> findOnlineGhostsNearPlayerFail{
        true, true, true, true, true, true};

    // The screen.
    /// The board shown: a race event, or TOTAL_SCORE_EVENT.
    RaceEvent selectedRaceEvent = RaceVocabulary::RACE_EVENT_100M;
    /// The page shown, from 0.
    int pageNum = 0;
    /// Pieces of the last page string shown (its entries + 1).
    int resultsPerPage = 0;
    /// Whether the last page asked for was the daily challenge's.
    bool DAILY_CHALLENGE = false;

    /// Connects the screen's buttons; once, after the links are set.
    void bindScreen();

    /// Makes sure of a session, then searches `raceEvent`'s board (the daily board when
    /// `dailyChallenge`) for up to `numberOfGhosts` other players near the player and
    /// downloads them as saved racers, their ids under "found_online_racers_" + event. Ends in
    /// the event's success or failure flag, always: every step that cannot go on fails.
    void FindOnlineGhostsNearPlayer(RaceEvent raceEvent, int numberOfGhosts, bool dailyChallenge);
    /// The ghost text of download `slot` of `raceEvent` (what the racer store loads a
    /// downloaded racer from), or nothing.
    std::optional<std::string> downloadedGhostText(RaceEvent raceEvent, int slot) const;

    // The screen's operations.
    void OnLeaderboardScreenShown() override;
    /// Shows a board: `raceEvent`'s (TOTAL_SCORE_EVENT: the total score), the daily board
    /// when `dailyChallenge`, from page 0 when `fromPageZero`, else page pageNum.
    void SetLeaderboard(RaceEvent raceEvent, bool fromPageZero, int numberOfResults,
                        bool updateLeaderboardButtons, bool dailyChallenge);
    void SetLeaderboard(RaceEvent raceEvent) {
        SetLeaderboard(raceEvent, true, PAGE_SIZE, true, false);
    }
    void OnLeaderboardButtonPressRaceEvent(RaceEvent raceEvent) { SetLeaderboard(raceEvent); }
    void OnLeaderboardButtonPressTotalScore() { SetLeaderboard(RaceVocabulary::TOTAL_SCORE_EVENT); }
    /// The daily board, after reading the iteration afresh.
    void OnLeaderboardButtonPressDailyChallenge() { SetLeaderboardDailyChallenge(true); }
    void SetLeaderboardDailyChallenge(bool recheckDailyChallenge);
    /// The shown board's normal (not daily) board from page 0.
    void refresh();
    /// The next page, when the page shown was full (at least 9 entries).
    void nextPage();
    void prevPage();
    /// The page that holds the player.
    void OnMyRankButtonClick();
    /// Empties the list and asks for a board.
    void setEmpty();
    /// A row's press: downloads that player's ghost, which then races in the board's event
    /// (or the daily challenge).
    void OnLeaderboardEntryPress(const LeaderboardEntryButtonController& row);

  private:
    using Slot = std::pair<RaceEvent, int>;

    engine::Routine watchSearch(RaceEvent raceEvent, int numberOfGhosts, bool dailyChallenge);
    engine::Routine GetNearbyGhosts(RaceEvent raceEvent, int numberOfGhosts, bool dailyChallenge);
    /// How one download ended.
    struct Download {
        bool done = false;
        bool saved = false;
    };
    /// Downloads one racer into `slot` and saves it under `generatedId` (a saved racer unless
    /// `playable`), with its name cleaned and no bests but the event's; `result` is done
    /// whatever happens.
    engine::Routine downloadRacer(RaceEvent raceEvent, std::string pfid, std::string generatedId,
                                  int slot, bool playable, bool dailyChallenge,
                                  std::shared_ptr<Download> result);
    /// Sets the search's failure flag and ends its routines.
    void failSearch(RaceEvent raceEvent);

    engine::Routine pageRoutine(RaceEvent raceEvent, int page, int numberOfResults,
                                bool updateLeaderboardButtons, bool dailyChallenge);
    engine::Routine getThisUserInfo(RaceEvent raceEvent, bool dailyChallenge);
    engine::Routine _SetLeaderboardDailyChallenge(bool recheckDailyChallenge);
    engine::Routine fetchChosenGhost(RaceEvent raceEvent, std::string pfid, std::string name,
                                     bool dailyChallenge);
    /// Makes sure of a session: a login when it is lost; true when logged in after it.
    engine::Routine ensureSession(std::shared_ptr<bool> loggedIn);
    void SetEventText(RaceEvent raceEvent, bool dailyChallenge);
    void setBoardButtonsInteractable(bool interactable);
    void showRows(const std::string& leaderboardString, RaceEvent raceEvent);

    std::map<Slot, std::shared_ptr<const EntryOutcome>> slots_;
    /// The player's position on the board shown, once its rank line has read it.
    std::optional<std::int64_t> ownPosition_;
};

}  // namespace game
