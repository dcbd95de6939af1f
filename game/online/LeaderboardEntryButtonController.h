#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/text/ProfanityCensor.h"
#include "game/core/RaceVocabulary.h"
#include "game/flow/screens/Screens.h"

namespace game {

class LeaderboardManager;

/// One row of the leaderboard screen: the entry it shows and its texts. Pressing the row
/// asks its manager for that player's ghost.
class LeaderboardEntryButtonController : public engine::Component {
  public:
    // Set once by the installer.
    LeaderboardRowWidgets widgets;
    /// Masks offensive words in the name; null shows it as it is.
    const engine::ProfanityCensor* censor = nullptr;

    LeaderboardManager* lbm = nullptr;
    engine::Button* button = nullptr;
    RaceEvent raceEvent = RaceVocabulary::RACE_EVENT_100M;
    /// Whether the row is on the daily challenge's board.
    bool dailyChallenge = false;
    std::string pfid;
    /// From 0.
    std::int64_t position = 0;
    std::string userName;
    /// Seconds, or the total score on the total board.
    float score = 0.0f;
    /// Empty for an entry without a date.
    std::string date;
    std::string flagNumber;

    /// Shows one entry: place (position + 1), name through the censor, date ("1/1/1" shows
    /// none), flag (an empty number counts as 0, "-1" shows none) and the score: the total
    /// board's in whole points with " pts", a time with three decimals and " sec".
    void init(LeaderboardManager& _lbm, RaceEvent _raceEvent, bool _dailyChallenge,
              const std::string& _pfid, std::int64_t _position, const std::string& _userName,
              float _score, const std::string& _date, const std::string& _flagNumber);
};

}  // namespace game
