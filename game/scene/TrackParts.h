#pragma once

#include <array>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/race/FinishLineController.h"
#include "game/race/RaceManager.h"
#include "game/race/SplitsController.h"
#include "game/sim/StartingBlockController.h"

namespace game {

/// What every track hands to the race: the ground, the finish line and checkpoint, the split
/// lines, and the starting lines and blocks of each event and lane.
struct TrackParts {
    engine::GameObject* ground = nullptr;
    FinishLineController* finishLine = nullptr;
    CheckpointController* checkpoint = nullptr;
    SplitsController* splits = nullptr;
    /// By event id, then lane − 1; the 400 m hurdles share the 400 m lines and blocks. A line
    /// faces the running direction.
    std::array<RaceManager::LaneLines, RaceVocabulary::TotalNumberOfRaceEvents> startingLines{};
    std::array<RaceManager::LaneBlocks, RaceVocabulary::TotalNumberOfRaceEvents> startingBlocks{};

    /// Hands the lines, blocks, finish, checkpoint and splits to the race manager.
    void installInto(RaceManager& rm) const;
};

/// Makes `line` a line volume `width` world units across (along its local x): a trigger
/// standing on the ground, thin along the running direction, on the line layer (it counts
/// racers' chests). Returns its collider.
engine::BoxCollider& addLineVolume(engine::GameObject& line, float width);

/// A starting block named `name` with its pedals and rigid body, hidden until a race shows it.
StartingBlockController& makeStartingBlock(engine::Scene& scene, const std::string& name, int lane);

}  // namespace game
