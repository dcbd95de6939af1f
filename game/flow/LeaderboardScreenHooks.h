#pragma once

namespace game {

/// What the main controller asks of the leaderboard screen, which the online parts drive
/// (they install it); without them the screen shows that there is no connection.
class LeaderboardScreenHooks {
  public:
    virtual ~LeaderboardScreenHooks() = default;

    /// The screen has just been shown: it starts from the first page of the selected event's
    /// board (the daily board after a daily-challenge race).
    virtual void OnLeaderboardScreenShown() = 0;
};

}  // namespace game
