#pragma once

#include <string>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/core/RaceVocabulary.h"

namespace game {

class RaceManager;

/// The split shown when the player passes the split line of the event: the player's time at
/// the line and, when another racer was there first, the gap to that leader in light red.
class SplitsController : public engine::Component {
  public:
    /// The colour of the gap to the leader.
    static constexpr std::string_view GAP_COLOR = "#ffa8a8";

    RaceManager* rm = nullptr;
    /// The split lines of the events, each a parent of trigger volumes. The 60 m has its own
    /// line at 30 m, half its distance, where a viewer looks for the split of a dash.
    engine::GameObject* splitLines_60m = nullptr;
    engine::GameObject* splitLines_100m = nullptr;
    engine::GameObject* splitLines_200m = nullptr;
    engine::GameObject* splitLines_400m = nullptr;
    engine::GameObject* splitUI = nullptr;
    engine::Text* splitText = nullptr;
    std::string splitName;
    /// Some racer has crossed a split line in this race.
    bool first = false;
    float leaderSplit = 0.0f, playerSplit = 0.0f, differential = 0.0f;
    /// The race's player, whose split is shown.
    engine::GameObject* player = nullptr;

    /// Hides the panel, forgets the leader and switches on the lines of `raceEvent`.
    void init(RaceEvent raceEvent, engine::GameObject* player);
    /// A racer's chest reached a split line (`register` in the game's vocabulary, a C++
    /// keyword): the first racer sets the leader's split, the player's split is shown.
    void registerRacer(engine::GameObject& racer);
    void showSplit();
    /// The panel text of a split and its gap to the leader.
    static std::string SplitText(const std::string& splitName, float playerSplit,
                                 float differential);
};

/// One split-line trigger volume: reports each racer whose chest enters it.
class SplitsLineController : public engine::Component {
  public:
    SplitsController* sc = nullptr;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
