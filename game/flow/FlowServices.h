#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "game/core/RaceVocabulary.h"

namespace game {

/// What the main controller needs from the online parts above it: the player's identity,
/// score sending, other players' ghosts and the daily challenge. The
/// game installs the online ones; offline (and in tests) a local stand-in answers.
class FlowServices {
  public:
    virtual ~FlowServices() = default;

    /// The id the game logs in to the backend with.
    virtual std::string loginId() const = 0;
    /// The name shown for the player; empty before one was chosen.
    virtual std::string displayName() const = 0;
    /// The player's flag number.
    virtual std::int32_t GetFlagNumber() const = 0;
    /// Sends a newly chosen display name to the backend.
    virtual void setUserDisplayName(const std::string& name) = 0;
    /// Starts the login routine; `successMsg` and `failMsg` ask for the notice of its
    /// outcome. After a successful login the scores kept unsent go out again.
    virtual void handleLogin(bool successMsg, bool failMsg) = 0;

    /// Starts sending a score package (see encodeScorePackage) for `raceEvent`. A package
    /// that is not for the daily challenge is already kept under its "UnsentScore " key
    /// (the racer store writes it with the racer); the send removes it once it has arrived.
    virtual void submitScore(const std::string& scorePackage, RaceEvent raceEvent,
                             std::string_view overrideDate, bool dailyChallenge) = 0;
    /// The last send for the event (or the daily challenge) has succeeded or failed.
    virtual bool scoreSendFinished(RaceEvent raceEvent, bool dailyChallenge) const = 0;

    /// Logged in, with an app version the backend accepts: online opponents may be raced.
    virtual bool onlineOpponentsAvailable() const = 0;
    /// Starts the search for other players' ghosts near the player; it always ends, and
    /// ghostFetchFinished then tells so.
    virtual void FetchNewGhosts(RaceEvent raceEvent, bool dailyChallenge) = 0;
    virtual bool ghostFetchFinished() const = 0;
    /// The last search near the player failed for `raceEvent`.
    virtual bool ghostSearchFailed(RaceEvent raceEvent) const = 0;
    /// The ghost text of a downloaded leaderboard entry, or nothing when there is none.
    virtual std::optional<std::string> downloadedGhostText(RaceEvent raceEvent,
                                                           int entryIndex) const = 0;

    /// Starts a daily-challenge race session afresh: the iteration read anew, then the main
    /// controller's OnRaceSelect(true).
    virtual void StartDailyChallenge() = 0;
    /// Builds the daily challenge's racer into the back-end list of the main controller.
    virtual void LoadDailyChallengePlayer() = 0;
    /// Asks the backend for the current daily-challenge iteration.
    virtual void UpdateDailyChallengeInfo() = 0;
    /// The last UpdateDailyChallengeInfo has succeeded; has failed.
    virtual bool dailyChallengeInfoSucceeded() const = 0;
    virtual bool dailyChallengeInfoFailed() const = 0;
    /// The iteration the last UpdateDailyChallengeInfo found, and the one the player last
    /// took part in.
    virtual std::int32_t dailyChallengeIteration() const = 0;
    virtual std::int32_t lastParticipatedIteration() const = 0;
    virtual void setLastParticipatedIteration(std::int32_t iteration) = 0;
};

}  // namespace game
