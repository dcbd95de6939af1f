#include "game/scene/StraightTrack.h"

#include "engine/physics/Collider.h"
#include "game/scene/WorldMeasures.h"

namespace game {

using measures::toUnits;

float StraightTrack::startLineZ(float metres) {
    return -toUnits(metres);
}

float StraightTrack::laneCentreX(int lane) {
    return toUnits((static_cast<float>(lane) - 0.5f) * measures::kLaneWidth);
}

namespace {

engine::BoxCollider& lineVolume(engine::GameObject& line) {
    auto& box = line.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {toUnits(measures::kLaneWidth * measures::kLaneCount),
                toUnits(measures::kLineVolumeHeight), toUnits(measures::kLineVolumeDepth)};
    box.center = {0.0f, box.size.y / 2.0f, 0.0f};
    return box;
}

}  // namespace

StraightTrack buildStraightTrack(engine::Scene& scene) {
    StraightTrack track;
    const float width = toUnits(measures::kLaneWidth * measures::kLaneCount);
    const float behind = toUnits(measures::k100mDistance + measures::kBehindStartLength);
    const float ahead = toUnits(measures::kRunOutLength);
    const float centreX = width / 2.0f;

    engine::GameObject& ground = scene.createObject("Track");
    ground.tag = "Ground";
    auto& surface = ground.addComponent<engine::BoxCollider>();
    surface.size = {width, toUnits(measures::kSurfaceThickness), behind + ahead};
    surface.center = {centreX, -surface.size.y / 2.0f, (ahead - behind) / 2.0f};
    // Ground friction is the running model's own force: contacts must not grip as well.
    surface.friction = 0.0f;
    track.ground = &ground;

    engine::GameObject& finish = scene.createObject("FinishLine");
    finish.localPosition = {centreX, 0.0f, 0.0f};
    auto& finishLine = finish.addComponent<FinishLineController>();
    finishLine.bc = &lineVolume(finish);
    track.finishLine = &finishLine;

    engine::GameObject& checkpointObject = scene.createObject("Checkpoint");
    checkpointObject.localPosition = {centreX, 0.0f, -toUnits(measures::kCheckpointBeforeFinish)};
    lineVolume(checkpointObject);
    auto& checkpoint = checkpointObject.addComponent<CheckpointController>();
    checkpoint.flc = &finishLine;
    track.checkpoint = &checkpoint;
    return track;
}

}  // namespace game
