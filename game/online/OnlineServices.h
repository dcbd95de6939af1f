#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"
#include "game/flow/FlowServices.h"
#include "game/online/TallyhubManager.h"
#include "game/race/RecordLookups.h"

namespace game {

class GlobalController;
class LeaderboardManager;

/// The online services as the main controller and the result sheet use them, over the
/// backend session: the login routine with its notices and the tasks that follow a login,
/// score sending with the unsent packages kept under their keys, the deletion check, the
/// daily challenge's iteration and racer, and the record lookups.
///
/// Unsent packages: the racer store writes a package under "UnsentScore " + event together
/// with the racer it belongs to, before the send starts; a send removes it only once both of
/// its requests have succeeded (or the service refused its run, which no resend changes: the
/// player is told), so a package is never lost to a dead service or a killed process, and
/// goes out again after the next login. Each send settles its own event's
/// package only, and never removes a newer (faster) one or replaces one with an older.
class OnlineServices : public engine::Component, public FlowServices, public RecordLookups {
  public:
    static constexpr const char* CONNECTION_FAILED =
        "Leaderboard connection failed, your scores will still be saved!";
    static constexpr const char* CONNECTED = "Connected to leaderboards!";
    static constexpr const char* NO_OPPONENTS = "Couldn't get opponents, lost connection";
    /// How many ghosts a search before a race looks for.
    static constexpr int GHOSTS_PER_SEARCH = 7;
    /// The download slot of the manual link's racers (the search has 0 to 6, the screen 7).
    static constexpr int LINKED_GHOST_SLOT = 8;
    /// The service raced a best again and it did not give its time.
    static constexpr const char* RUN_NOT_ACCEPTED =
        "Your time could not be verified and was not added to the leaderboard. It is still "
        "your personal best here.";
    static constexpr float NOTIFICATION_SECONDS = 4.0f;
    /// The display name sent after a login when the player has chosen none.
    static constexpr const char* DEFAULT_DISPLAY_NAME = "Player";

    // Links, set by the installer; each must outlive this.
    TallyhubManager* tallyhub = nullptr;
    GlobalController* gc = nullptr;
    /// Searches for and downloads other players' ghosts.
    LeaderboardManager* leaderboards = nullptr;
    engine::PreferenceStore* store = nullptr;
    /// Shows a notice for some seconds (the notification blip); unset, the notice is logged.
    std::function<void(const std::string& message, float seconds)> showNotificationBlip;

    // Identity.
    std::string loginId() const override;
    std::string displayName() const override;
    std::int32_t GetFlagNumber() const override;
    void setUserDisplayName(const std::string& name) override;

    // The session (also the result sheet's).
    /// Starts the login routine: a login, the notice of its outcome when asked for, the
    /// opponent type that follows from it, the check for a manual link (which, when one is
    /// due, is applied and followed by a new login), and then the unsent scores (not after a
    /// link), the display name, the deletion check and the version check.
    void handleLogin(bool successMsg, bool failMsg) override;
    bool loggedIn() const override { return tallyhub->loggedIn; }
    bool loginError() const override { return tallyhub->loginError; }
    void clearLoginError() override { tallyhub->loginError = false; }

    // Scores.
    void submitScore(const std::string& scorePackage, RaceEvent raceEvent,
                     std::string_view overrideDate, bool dailyChallenge) override;
    bool scoreSendFinished(RaceEvent raceEvent, bool dailyChallenge) const override;
    /// Starts a send of every package kept under an "UnsentScore " key.
    void sendUnsentScores();
    /// Starts the check for scores the operator deleted from the boards.
    void CheckForLeaderboardScoreDeletion();

    // Other players' ghosts.
    bool onlineOpponentsAvailable() const override;
    /// Forgets the ghosts last found for the event, searches anew (7 near the player), and
    /// on success marks the event's (or the daily challenge's) ghosts fresh; a failed search
    /// shows "Couldn't get opponents, lost connection" and changes nothing else.
    void FetchNewGhosts(RaceEvent raceEvent, bool dailyChallenge) override;
    bool ghostFetchFinished() const override { return newGhostsFetched_; }
    bool ghostSearchFailed(RaceEvent raceEvent) const override;
    std::optional<std::string> downloadedGhostText(RaceEvent raceEvent,
                                                   int entryIndex) const override;
    /// The manual link's routine: adopts account `pfid`'s records and racers event by event
    /// as the player's records and own ghosts, then logs in again. `playable` has no effect.
    engine::Routine LinkAccountToTallyhubID(std::string pfid, bool playable);
    /// True while a manual link runs.
    bool LinkedAccountToTallyhubIDProcessing = false;

    // The daily challenge.
    /// Reads the current iteration; a new one becomes the player's (the daily best reset, new
    /// ghosts wanted, the daily event's downloaded ghosts deleted), then the iteration's event
    /// is selected and the daily session starts. When the iteration cannot be read the player
    /// stays where they are.
    void StartDailyChallenge() override;
    /// The daily racer of the current iteration: body, clothing and stats drawn from the
    /// iteration, so that every player races the same one.
    void LoadDailyChallengePlayer() override;
    void UpdateDailyChallengeInfo() override { tallyhub->UpdateDailyChallengeInfo(); }
    bool dailyChallengeInfoSucceeded() const override {
        return tallyhub->dailyChallengeInfoRetrieveSuccess;
    }
    bool dailyChallengeInfoFailed() const override {
        return tallyhub->dailyChallengInfoRetrieveFail;
    }
    std::int32_t dailyChallengeIteration() const override {
        return tallyhub->dailyChallengeIteration;
    }
    std::int32_t lastParticipatedIteration() const override;
    void setLastParticipatedIteration(std::int32_t iteration) override;

    // Records (the result sheet's).
    void GetWorldRecordInfo(RaceEvent raceEvent, RecordInfo& info) override {
        tallyhub->GetWorldRecordInfo(raceEvent, info);
    }
    void GetDailyChallengeRecordInfo(RecordInfo& info) override {
        tallyhub->GetDailyChallengeRecordInfo(info);
    }

  private:
    /// Where the flow's wait for a send looks: one slot per event and one for the daily
    /// challenge.
    struct SendProgress {
        bool finished = false;
    };
    static constexpr std::size_t DAILY_SLOT = RaceVocabulary::TotalNumberOfRaceEvents;

    engine::Routine handleLoginRoutine(bool successMsg, bool failMsg);
    engine::Routine handleLeaderboardSend(std::string package, RaceEvent raceEvent,
                                          std::string overrideDate, bool dailyChallenge,
                                          std::shared_ptr<SendProgress> progress);
    engine::Routine _CheckForScoreDeletion();
    engine::Routine _StartDailyChallenge();
    engine::Routine _FetchNewGhosts(RaceEvent raceEvent, bool dailyChallenge);
    /// One event of a manual link: the linked account's entry and racer become the player's
    /// record, custom racer look and own ghost for the event. False when it was skipped.
    engine::Routine linkEvent(std::string pfid, RaceEvent raceEvent, std::shared_ptr<bool> linked);
    /// After a send of `package` for `raceEvent`: a success removes the kept package unless
    /// a faster one has replaced it; a failure keeps `package` unless a faster one is kept.
    void settleUnsentScore(RaceEvent raceEvent, const std::string& package, bool sent);
    void notify(const std::string& message);

    std::array<std::shared_ptr<SendProgress>, DAILY_SLOT + 1> latestSends_{};
    bool newGhostsFetched_ = true;
    /// What the manual link downloaded, by event, for the racer store to load.
    std::array<std::shared_ptr<const EntryOutcome>, DAILY_SLOT> linkedEntries_{};
};

}  // namespace game
