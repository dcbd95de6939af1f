#pragma once

#include <array>

#include "engine/scene/Scene.h"
#include "game/race/FinishLineController.h"
#include "game/race/RaceManager.h"
#include "game/race/SplitsController.h"

namespace game {

/// The straight on which the sprints run: a surface tagged "Ground" across every lane, and
/// across it the finish line and the checkpoint, both trigger volumes. Racers run toward +z;
/// the finish line is at z = 0 and lane n's centre at x = (n − 0.5) lane widths.
///
/// Every event starts on the straight for now: its starting line in each lane lies the
/// event's distance before the finish (the 200 m and 400 m events run straight until the
/// oval is built), with a starting block per event and lane. The split lines of each event
/// stand where its split distance is run.
struct StraightTrack {
    engine::GameObject* ground = nullptr;
    FinishLineController* finishLine = nullptr;
    CheckpointController* checkpoint = nullptr;
    SplitsController* splits = nullptr;
    /// By event id, then lane − 1; the 400 m hurdles share the 400 m lines and blocks.
    std::array<RaceManager::LaneLines, RaceVocabulary::TotalNumberOfRaceEvents> startingLines{};
    std::array<RaceManager::LaneBlocks, RaceVocabulary::TotalNumberOfRaceEvents> startingBlocks{};

    /// Hands the track's lines, blocks, finish, checkpoint and splits to the race manager.
    void installInto(RaceManager& rm) const;

    /// The z of a start line `metres` before the finish, in world units.
    static float startLineZ(float metres);
    /// The x of a lane's centre (lanes counted from 1), in world units.
    static float laneCentreX(int lane);
};

/// Builds the straight into `scene`.
StraightTrack buildStraightTrack(engine::Scene& scene);

}  // namespace game
