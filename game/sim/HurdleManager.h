#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "game/core/RaceVocabulary.h"
#include "game/core/WorldMeasures.h"

namespace engine {
class Scene;
}  // namespace engine

namespace game {

class HurdleFeedback;
class ProbeTarget;

/// Puts up the hurdle set of a hurdle race and shows each lane's hurdles as its racer
/// should see them: the player's tinted in its top colour, the others' see-through in a
/// live race, empty lanes' hurdles gone. One per race scene; the race manager holds it.
class HurdleManager : public engine::Component {
  public:
    /// Makes a hurdle set in `scene`: an object whose children are the hurdles, each named
    /// "Hurdle (" + lane + ")" and something more, placed relative to the set's origin.
    using HurdlesSetTemplate = std::function<engine::GameObject&(engine::Scene& scene)>;

    /// Opacity of the other lanes' hurdles in a live race.
    static constexpr float OTHER_LANE_ALPHA_LIVE = 0.8f;
    static constexpr const char* PLAYER_HURDLE_OBJECT_NAME = "PlayerHurdleObject";
    /// The track's lanes, 1 to LANE_COUNT: every one of them may hold hurdles.
    static constexpr int LANE_COUNT = measures::kLaneCount;

    HurdlesSetTemplate hurdlesSetPrefab_110mH;
    HurdlesSetTemplate hurdlesSetPrefab_400mH;
    /// Where a new hurdle set is put; the scene origin when null.
    engine::GameObject* hurdlesSetPositionT = nullptr;
    engine::GameObject* currentHurdlesSet = nullptr;
    /// The look of the player's own hurdles; its tint is set per race.
    engine::Material playerHurdleMaterial{"PlayerHurdle"};
    /// The main controller's flash and sound, handed to every racer of the race.
    HurdleFeedback* feedback = nullptr;

    /// Replaces the hurdle set for a race of `raceEvent` (none in a flat race) and sets
    /// what every lane shows. `racers` is the field, `player` the race's player (in a
    /// replay, the racer that was the user's; may be null). Called by race setup once
    /// every racer stands in its lane.
    void OnRaceInit(int raceEvent, int raceMode, const std::vector<engine::GameObject*>& racers,
                    const engine::GameObject* player);
    /// Whether `hurdle`, a child of a hurdle set, stands in `lane` (1-based).
    static bool IsInLane(const engine::GameObject& hurdle, int lane);
    /// Every hurdle of the current set in `lane` (1-based); empty without a set.
    std::vector<engine::GameObject*> GetAllHurdlesForLane(int lane) const;
    /// The probe targets on the layer `layerName` among the hurdles of `lane` and their
    /// children, active or not.
    std::vector<ProbeTarget*> GetLaneProbeTargets(int lane, const char* layerName) const;

  private:
    void SetHurdlesVisibility(int raceMode, const std::vector<engine::GameObject*>& racers,
                              const engine::GameObject* player);
};

}  // namespace game
