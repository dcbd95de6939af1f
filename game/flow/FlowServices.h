#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "game/core/RaceVocabulary.h"

namespace game {

/// What the racer store needs from the screens, the session and the online parts above the
/// main controller. The game installs the real ones; tests install a small fake.
class FlowServices {
  public:
    virtual ~FlowServices() = default;

    /// The id the game logs in to the backend with.
    virtual std::string loginId() const = 0;
    /// The name shown for the player; empty before one was chosen.
    virtual std::string displayName() const = 0;
    /// The player's flag number.
    virtual std::int32_t GetFlagNumber() const = 0;
    /// Starts sending a score package (see encodeScorePackage) for `raceEvent`.
    virtual void submitScore(const std::string& scorePackage, RaceEvent raceEvent,
                             std::string_view overrideDate, bool dailyChallenge) = 0;
    /// The ghost text of a downloaded leaderboard entry, or nothing when there is none.
    virtual std::optional<std::string> downloadedGhostText(RaceEvent raceEvent,
                                                           int entryIndex) const = 0;

    /// The setup screen's selected racer id and event.
    virtual std::string selectedRacerId() const = 0;
    virtual RaceEvent selectedRaceEvent() const = 0;
    /// The character creator's preview racer; null when there is none.
    virtual engine::GameObject* creatorPreviewRacer() const = 0;
};

}  // namespace game
