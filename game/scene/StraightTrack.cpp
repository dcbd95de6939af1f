/*
 * Builds a track without bends, on which every event, the 200 m and 400 m included, is run
 * straight toward +z to a shared finish at z = 0. Starts, splits and the checkpoint are therefore
 * plain negative offsets along z, the same for every lane. It fills the same kinds of fields as a
 * track with bends would: ground, finish, checkpoint, starting lines, blocks and splits. The
 * finish line has to exist before the checkpoint, which keeps a pointer to it.
 */
#include "game/scene/StraightTrack.h"

#include <string>

#include "engine/physics/RigidBody.h"
#include "game/core/WorldMeasures.h"
#include "game/scene/TrackParts.h"

namespace game {

using measures::toUnits;

// Racers run toward +z and finish at 0, so a start lies at minus its distance: the 100 m starts at
// -toUnits(100).
float StraightTrack::startLineZ(float metres) {
    return -toUnits(metres);
}

float StraightTrack::laneCentreX(int lane) {
    return toUnits((static_cast<float>(lane) - 0.5f) * measures::kLaneWidth);
}

namespace {

// The volume is as wide as all lanes together, so one of them serves the whole field.
engine::BoxCollider& lineVolume(engine::GameObject& line) {
    return addLineVolume(line, toUnits(measures::kLaneWidth * measures::kLaneCount));
}

void addStartingLines(engine::Scene& scene, StraightTrack& track) {
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        const auto event = static_cast<std::size_t>(e);
        // The 400 m hurdles reuse the 400 m's lines and blocks by copying the pointers, which
        // works only if the 400 m has already been visited in this loop.
        if (e == RaceVocabulary::RACE_EVENT_400MH) {
            track.startingLines[event] = track.startingLines[RaceVocabulary::RACE_EVENT_400M];
            track.startingBlocks[event] = track.startingBlocks[RaceVocabulary::RACE_EVENT_400M];
            continue;
        }
        const std::string suffix = RaceVocabulary::RaceEventToString(e);
        for (int lane = 1; lane <= measures::kLaneCount; ++lane) {
            const auto at = static_cast<std::size_t>(lane - 1);
            engine::GameObject& line =
                scene.createObject("StartingLine_" + suffix + "_" + std::to_string(lane));
            // Only x depends on the lane; with no bends there is no stagger. The distance table is
            // indexed by the enum's value and must keep its order.
            line.setLocalPosition({StraightTrack::laneCentreX(lane), 0.0f,
                                   StraightTrack::startLineZ(measures::kEventDistances[event])});
            track.startingLines[event][at] = &line;
            track.startingBlocks[event][at] = &makeStartingBlock(
                scene, "StartingBlock_" + suffix + "_" + std::to_string(lane), lane);
        }
    }
}

engine::GameObject& addSplitLine(engine::Scene& scene, SplitsController& splits, const char* name,
                                 float metresBeforeFinish, float centreX) {
    // Two levels are needed: the controller keeps the outer object, which is switched on or off as
    // a group, while its child carries the volume and reports to the controller.
    engine::GameObject& lines = scene.createObject(name, &splits.gameObject());
    engine::GameObject& volume = scene.createObject(std::string(name) + "_Line", &lines);
    volume.setLocalPosition({centreX, 0.0f, -toUnits(metresBeforeFinish)});
    lineVolume(volume);
    volume.addComponent<SplitsLineController>().sc = &splits;
    lines.setActive(false);
    return lines;
}

void addSplits(engine::Scene& scene, StraightTrack& track, float centreX) {
    auto& splits = scene.createObject("Splits").addComponent<SplitsController>();
    splits.splitLines_60m =
        &addSplitLine(scene, splits, "SplitLines_60m", measures::kSplitBeforeFinish60m, centreX);
    splits.splitLines_100m =
        &addSplitLine(scene, splits, "SplitLines_100m", measures::kSplitBeforeFinish100m, centreX);
    splits.splitLines_200m =
        &addSplitLine(scene, splits, "SplitLines_200m", measures::kSplitBeforeFinish200m, centreX);
    splits.splitLines_400m =
        &addSplitLine(scene, splits, "SplitLines_400m", measures::kSplitBeforeFinish400m, centreX);
    track.splits = &splits;
}

}  // namespace

StraightTrack buildStraightTrack(engine::Scene& scene) {
    StraightTrack track;
    const float width = toUnits(measures::kLaneWidth * measures::kLaneCount);
    // The ground must reach behind the start of the longest event, with extra room for the racers
    // there, and past the finish for the run-out.
    const float behind = toUnits(measures::kLongestEventDistance + measures::kBehindStartLength);
    const float ahead = toUnits(measures::kRunOutLength);
    const float centreX = width / 2.0f;

    engine::GameObject& ground = scene.createObject("Track");
    ground.tag = "Ground";
    auto& surface = ground.addComponent<engine::BoxCollider>();
    surface.setSize({width, toUnits(measures::kSurfaceThickness), behind + ahead});
    // This makes the box span z from -behind to +ahead: with 500 behind and 100 ahead it is 600
    // long, centred at -200. Its top face lies at y = 0.
    surface.setCenter({centreX, -surface.size().y / 2.0f, (ahead - behind) / 2.0f});
    // Ground friction is the running model's own force: contacts must not grip as well.
    surface.friction = 0.0f;
    track.ground = &ground;

    engine::GameObject& finish = scene.createObject("FinishLine");
    // Every full-width volume is centred on centreX, so it spans the lanes from x = 0 to the
    // track's width.
    finish.setLocalPosition({centreX, 0.0f, 0.0f});
    auto& finishLine = finish.addComponent<FinishLineController>();
    finishLine.bc = &lineVolume(finish);
    track.finishLine = &finishLine;

    engine::GameObject& checkpointObject = scene.createObject("Checkpoint");
    checkpointObject.setLocalPosition({centreX, 0.0f, -toUnits(measures::kCheckpointBeforeFinish)});
    lineVolume(checkpointObject);
    auto& checkpoint = checkpointObject.addComponent<CheckpointController>();
    checkpoint.flc = &finishLine;
    track.checkpoint = &checkpoint;
    addStartingLines(scene, track);
    addSplits(scene, track, centreX);
    return track;
}

}  // namespace game
