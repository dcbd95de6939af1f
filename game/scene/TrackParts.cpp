/*
 * Builds the physical pieces of a track and hands the finished set to the race manager. Line
 * volumes and starting blocks are made on scene objects first. Their pointers have to be in the
 * parts before installInto runs, because it passes on what they hold at that moment.
 */
#include "game/scene/TrackParts.h"

#include <utility>

#include "engine/physics/RigidBody.h"
#include "game/core/WorldMeasures.h"
#include "game/scene/RaceLayers.h"

namespace game {

using measures::toUnits;

void TrackParts::installInto(RaceManager& rm) const {
    rm.finishLineController = finishLine;
    rm.checkpointController = checkpoint;
    // Both finishLine and splits are dereferenced here, so they must be set; checkpoint is only
    // passed on. Each keeps the address of rm, which must stay valid while they use it.
    finishLine->raceManager = &rm;
    rm.splitsController = splits;
    splits->rm = &rm;
    rm.startingLines_60m = startingLines[RaceVocabulary::RACE_EVENT_60M];
    rm.startingLines_100m = startingLines[RaceVocabulary::RACE_EVENT_100M];
    rm.startingLines_200m = startingLines[RaceVocabulary::RACE_EVENT_200M];
    rm.startingLines_400m = startingLines[RaceVocabulary::RACE_EVENT_400M];
    rm.startingLines_110mH = startingLines[RaceVocabulary::RACE_EVENT_110MH];
    rm.startingBlocks_60m = startingBlocks[RaceVocabulary::RACE_EVENT_60M];
    rm.startingBlocks_100m = startingBlocks[RaceVocabulary::RACE_EVENT_100M];
    rm.startingBlocks_200m = startingBlocks[RaceVocabulary::RACE_EVENT_200M];
    rm.startingBlocks_400m = startingBlocks[RaceVocabulary::RACE_EVENT_400M];
    rm.startingBlocks_110mH = startingBlocks[RaceVocabulary::RACE_EVENT_110MH];
}

engine::BoxCollider& addLineVolume(engine::GameObject& line, float width) {
    line.setLayer(raceLayers(line.scene()).line);
    auto& box = line.addComponent<engine::BoxCollider>();
    box.setTrigger(true);
    box.setSize({width, toUnits(measures::kLineVolumeHeight), toUnits(measures::kLineVolumeDepth)});
    // Half the height up, so the box stands on the line's origin: 3 m is 6 units, centred at y =
    // 3.
    box.setCenter({0.0f, box.size().y / 2.0f, 0.0f});
    return box;
}

StartingBlockController& makeStartingBlock(engine::Scene& scene, const std::string& name,
                                           int lane) {
    engine::GameObject& object = scene.createObject(name);
    auto& box = object.addComponent<engine::BoxCollider>();
    box.setSize({toUnits(measures::kBlockWidth), toUnits(measures::kBlockHeight),
                 toUnits(measures::kBlockLength)});
    auto& body = object.addComponent<engine::RigidBody>();
    body.setMass(measures::kBlockMass);
    // A block rests in its lane until its racer kicks it away.
    body.setCanSleep(true);
    auto& block = object.addComponent<StartingBlockController>();
    block.rb = &body;
    block.lane = lane;
    // A quarter of the width puts each pedal in the middle of its half: 0.8 units wide gives x =
    // ±0.2.
    const float pedalX = toUnits(measures::kBlockWidth) / 4.0f;
    for (auto [pedal, side] :
         {std::pair{&block.rightPedal, 1.0f}, std::pair{&block.leftPedal, -1.0f}}) {
        engine::GameObject& made =
            scene.createObject(side > 0.0f ? "RightPedal" : "LeftPedal", &object);
        made.setLocalPosition({side * pedalX, box.size().y / 2.0f, 0.0f});
        *pedal = &made;
    }
    // Comes last, once the body, the block and both pedals are in place.
    object.setActive(false);
    return block;
}

}  // namespace game
