/*
 * Lays out a 400 m oval and fills a scene with its ground, bend centres, finish, checkpoint,
 * starting lines and split volumes. Placing along a lane rests on one calculation, which turns an
 * event, a lane and a distance run into a point and a heading: a plain offset along z for straight
 * events, a walk back round the loop from the finish for bend events. Starting lines and the bend
 * events' split marks both use it, so they agree with each other. The finish line is made before
 * the checkpoint, which needs a pointer to it. The resulting Stadium holds pointers to objects
 * that live in the scene.
 */
#include "game/scene/Stadium.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Collider.h"
#include "game/core/WorldMeasures.h"
#include "game/scene/TrackParts.h"
#include "game/sim/OrientationController.h"

namespace game {

using measures::toUnits;

namespace {

// Lane 1's inner edge is x = 0 on the home straight, so both bend centres lie one inner radius to
// the left of it. The finish at z = 0 is kFinishIntoBend past the entry of bend 1, and bend 2 is
// one straight length further back.
const float kCentreX = -toUnits(measures::kInnerBendRadius);
const float kBend1Z = -toUnits(measures::kFinishIntoBend);
const float kBend2Z = kBend1Z - toUnits(measures::kStraightLength);
const float kStraight = toUnits(measures::kStraightLength);
const float kTrackWidth = toUnits(measures::kLaneWidth * measures::kLaneCount);

// A value that is not a race event is treated as the 100 m, which keeps the index within the
// table. The table is indexed by the enum's value, so its order must follow the enum.
float eventDistance(RaceEvent event) {
    const RaceEvent e =
        RaceVocabulary::IsRaceEvent(event) ? event : RaceVocabulary::RACE_EVENT_100M;
    return measures::kEventDistances[static_cast<std::size_t>(e)];
}

// Passing x before z measures the angle from +z toward +x. Negative results are shifted up by a
// full turn: the direction (-1, 0) gives -90 and comes back as 270.
float yawOf(float dx, float dz) {
    const float yaw = glm::degrees(std::atan2(dx, dz));
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

/// The point `s` world units counter-clockwise along the loop of radius `r` from bend 1's
/// entry (the home straight's end), placed on the loop of radius `placeRadius` level with it.
TrackPoint onLoop(float r, float s, float placeRadius) {
    // A lap runs through bend 1, the back straight, bend 2 and the home straight. The branches
    // below compare s with running totals in that order.
    const float bend = measures::kPi * r;
    const float lap = 2.0f * kStraight + 2.0f * bend;
    // fmod keeps the sign of its input, so a point behind bend 1's entry needs one lap added: s =
    // -10 becomes lap - 10, which the last branch puts on the home straight, 10 units before the
    // bend.
    s = std::fmod(s, lap);
    if (s < 0.0f) {
        s += lap;
    }
    engine::Vec3 centre{kCentreX, 0.0f, kBend1Z};
    // These starting values fit the home straight, so the last branch leaves outward and forward
    // alone.
    engine::Vec3 outward{1.0f, 0.0f, 0.0f};
    engine::Vec3 along{0.0f};
    engine::Vec3 forward{0.0f, 0.0f, 1.0f};
    if (s < bend) {
        // Arc length over radius gives the angle. At 0 the point is on the +x side of the centre,
        // heading +z; a quarter turn later it is on the +z side, heading -x.
        const float a = s / r;
        outward = {std::cos(a), 0.0f, std::sin(a)};
        forward = {-std::sin(a), 0.0f, std::cos(a)};
    } else if (s < bend + kStraight) {
        outward = {-1.0f, 0.0f, 0.0f};
        along = {0.0f, 0.0f, -(s - bend)};
        forward = {0.0f, 0.0f, -1.0f};
    } else if (s < 2.0f * bend + kStraight) {
        // This is bend 1 turned half round: at angle 0 the outward side is -x and the heading -z,
        // which continues the back straight without a jump.
        const float a = (s - bend - kStraight) / r;
        centre.z = kBend2Z;
        outward = {-std::cos(a), 0.0f, -std::sin(a)};
        forward = {std::sin(a), 0.0f, -std::cos(a)};
    } else {
        centre.z = kBend2Z;
        // Counted from bend 2's exit: a full lap would give exactly kStraight, which is bend 1's
        // entry, where the first branch begins again.
        along = {0.0f, 0.0f, s - 2.0f * bend - kStraight};
    }
    TrackPoint point;
    // Both points use the same centre, offset and outward direction and differ only in radius,
    // which is what keeps them level with each other.
    point.runningLine = centre + along + r * outward;
    point.position = centre + along + placeRadius * outward;
    point.forward = forward;
    point.yaw = yawOf(forward.x, forward.z);
    return point;
}

engine::Quat yawRotation(float yaw) {
    return engine::angleAxis(yaw, engine::kUp);
}

void addStartingLines(engine::Scene& scene, Stadium& stadium) {
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        const auto event = static_cast<std::size_t>(e);
        // The 400 m hurdles share the 400 m's objects instead of standing a second set in the same
        // places. Only pointers are copied, so the 400 m must come earlier in the event array, or
        // unfilled rows would be copied.
        if (e == RaceVocabulary::RACE_EVENT_400MH) {
            stadium.startingLines[event] = stadium.startingLines[RaceVocabulary::RACE_EVENT_400M];
            stadium.startingBlocks[event] = stadium.startingBlocks[RaceVocabulary::RACE_EVENT_400M];
            continue;
        }
        const std::string suffix = RaceVocabulary::RaceEventToString(e);
        for (int lane = 1; lane <= measures::kLaneCount; ++lane) {
            const auto at = static_cast<std::size_t>(lane - 1);
            const TrackPoint start = Stadium::pointAlongLane(e, lane, 0.0f);
            engine::GameObject& line =
                scene.createObject("StartingLine_" + suffix + "_" + std::to_string(lane));
            // The line's object goes on the running line, not the lane's centre, so it marks the
            // path along which the distance is measured. The block is only created here, not
            // placed.
            line.setLocalPosition(start.runningLine);
            line.setLocalRotation(yawRotation(start.yaw));
            stadium.startingLines[event][at] = &line;
            stadium.startingBlocks[event][at] = &makeStartingBlock(
                scene, "StartingBlock_" + suffix + "_" + std::to_string(lane), lane);
        }
    }
}

// The position is local to the parent, but neither the group nor the Splits object is moved from
// its origin, so stadium coordinates can be passed directly.
void addVolume(engine::Scene& scene, SplitsController& splits, engine::GameObject& parent,
               const std::string& name, const engine::Vec3& at, float yaw, float width) {
    engine::GameObject& volume = scene.createObject(name, &parent);
    volume.setLocalPosition(at);
    volume.setLocalRotation(yawRotation(yaw));
    addLineVolume(volume, width);
    volume.addComponent<SplitsLineController>().sc = &splits;
}

/// The split lines of an event run on the straight: one volume across every lane.
engine::GameObject& straightSplit(engine::Scene& scene, SplitsController& splits, const char* name,
                                  float metresBeforeFinish) {
    engine::GameObject& lines = scene.createObject(name, &splits.gameObject());
    addVolume(scene, splits, lines, std::string(name) + "_Line",
              {kTrackWidth / 2.0f, 0.0f, -toUnits(metresBeforeFinish)}, 0.0f, kTrackWidth);
    // Each group starts inactive, so a race has to switch on the one it needs.
    lines.setActive(false);
    return lines;
}

/// The split lines of an event whose split falls on a bend: one volume per lane, across it
/// at the lane's own split mark.
engine::GameObject& laneSplits(engine::Scene& scene, SplitsController& splits, const char* name,
                               RaceEvent event, float metresBeforeFinish) {
    engine::GameObject& lines = scene.createObject(name, &splits.gameObject());
    // Marks are given as metres before the finish, but points are found by metres run: a mark 50 m
    // before the end of a 200 m race would be at 150.
    const float run = eventDistance(event) - metresBeforeFinish;
    for (int lane = 1; lane <= measures::kLaneCount; ++lane) {
        const TrackPoint mark = Stadium::pointAlongLane(event, lane, run);
        // The lane's centre is used, not the running line, because a volume one lane wide must
        // reach from edge to edge of its lane.
        addVolume(scene, splits, lines, std::string(name) + "_Line_" + std::to_string(lane),
                  mark.position, mark.yaw, toUnits(measures::kLaneWidth));
    }
    lines.setActive(false);
    return lines;
}

void addSplits(engine::Scene& scene, Stadium& stadium) {
    auto& splits = scene.createObject("Splits").addComponent<SplitsController>();
    splits.splitLines_60m =
        &straightSplit(scene, splits, "SplitLines_60m", measures::kSplitBeforeFinish60m);
    splits.splitLines_100m =
        &straightSplit(scene, splits, "SplitLines_100m", measures::kSplitBeforeFinish100m);
    splits.splitLines_200m =
        &laneSplits(scene, splits, "SplitLines_200m", RaceVocabulary::RACE_EVENT_200M,
                    measures::kSplitBeforeFinish200m);
    splits.splitLines_400m =
        &laneSplits(scene, splits, "SplitLines_400m", RaceVocabulary::RACE_EVENT_400M,
                    measures::kSplitBeforeFinish400m);
    stadium.splits = &splits;
}

void addGround(engine::Scene& scene, Stadium& stadium) {
    // Only straight events need the chute, so bend events are left out; counting their longer
    // distances would stretch the ground far behind bend 2.
    float longestFlat = 0.0f;
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        if (!OrientationController::IsBendEvent(e)) {
            longestFlat = std::max(longestFlat, eventDistance(e));
        }
    }
    const float outer = toUnits(measures::kInnerBendRadius) + kTrackWidth;
    const float margin = toUnits(measures::kSurroundMargin);
    const float minX = kCentreX - outer - margin;
    const float maxX = kTrackWidth + margin;
    // The ground reaches whichever lies further out: the outside of the bend with its margin, or
    // the chute behind the longest straight start. At the other end the same choice is made
    // between bend 1 and the run-out.
    const float minZ =
        std::min(kBend2Z - outer - margin, -toUnits(longestFlat + measures::kBehindStartLength));
    const float maxZ = std::max(kBend1Z + outer + margin, toUnits(measures::kRunOutLength));

    engine::GameObject& ground = scene.createObject("Track");
    ground.tag = "Ground";
    auto& surface = ground.addComponent<engine::BoxCollider>();
    surface.setSize({maxX - minX, toUnits(measures::kSurfaceThickness), maxZ - minZ});
    // Centring the box half its thickness below zero puts its top face at y = 0: a surface 2 units
    // thick spans -2 to 0.
    surface.setCenter({(minX + maxX) / 2.0f, -surface.size().y / 2.0f, (minZ + maxZ) / 2.0f});
    // Ground friction is the running model's own force: contacts must not grip as well.
    surface.friction = 0.0f;
    stadium.ground = &ground;
}

}  // namespace

float Stadium::laneCentreX(int lane) {
    // Lane 1 gives half a lane width and lane 8 seven and a half. The lane is not clamped here.
    return toUnits((static_cast<float>(lane) - 0.5f) * measures::kLaneWidth);
}

float Stadium::measurementRadius(int lane) {
    return toUnits(measures::measurementLineRadius(lane));
}

engine::Vec3 Stadium::bendCentre(int bend) {
    // Any number other than 1 gives bend 2.
    return {kCentreX, 0.0f, bend == 1 ? kBend1Z : kBend2Z};
}

TrackPoint Stadium::pointAlongLane(RaceEvent event, int lane, float metres) {
    lane = std::clamp(lane, 1, measures::kLaneCount);
    // Everything is worked back from the finish, which all events share. Metres beyond the event's
    // distance make this negative, and the point then lies past the finish.
    const float beforeFinish = toUnits(eventDistance(event) - metres);
    if (!OrientationController::IsBendEvent(event)) {
        TrackPoint point;
        // Yaw and forward keep their defaults, since straight events run toward +z all the way.
        point.position = {laneCentreX(lane), 0.0f, -beforeFinish};
        point.runningLine = point.position;
        return point;
    }
    // A point at angle a on bend 1 has z = kBend1Z + r * sin(a). Setting z to 0 gives the angle of
    // the finish, and r times that angle is its arc from the bend's entry. The radius must be at
    // least -kBend1Z for asin to be defined.
    const float r = measurementRadius(lane);
    // The finish line crosses the bend at z = 0, a little past each lane's bend entry.
    const float finishArc = r * std::asin(-kBend1Z / r);
    // With the whole distance run this is the finish itself; with none run it is one event
    // distance behind, often negative, which onLoop wraps. The same distance covers less of a
    // longer outer lap, and that staggers the starts. The last argument turns the lane centre's x
    // into a radius.
    return onLoop(r, finishArc - beforeFinish, laneCentreX(lane) - kCentreX);
}

void Stadium::installInto(RaceManager& rm) const {
    TrackParts::installInto(rm);
    rm.curve1_sphere = sphere1;
    rm.curve2_sphere = sphere2;
}

Stadium buildStadium(engine::Scene& scene) {
    Stadium stadium;
    addGround(scene, stadium);

    for (int bend : {1, 2}) {
        engine::GameObject& centre =
            scene.createObject(bend == 1 ? "Curve1_Sphere" : "Curve2_Sphere");
        centre.setLocalPosition(Stadium::bendCentre(bend));
        (bend == 1 ? stadium.sphere1 : stadium.sphere2) = &centre;
    }

    engine::GameObject& finish = scene.createObject("FinishLine");
    // Centred at half the track's width, the finish and checkpoint volumes span x = 0 to
    // kTrackWidth and so cross every lane.
    finish.setLocalPosition({kTrackWidth / 2.0f, 0.0f, 0.0f});
    auto& finishLine = finish.addComponent<FinishLineController>();
    finishLine.bc = &addLineVolume(finish, kTrackWidth);
    stadium.finishLine = &finishLine;

    engine::GameObject& checkpointObject = scene.createObject("Checkpoint");
    checkpointObject.setLocalPosition(
        {kTrackWidth / 2.0f, 0.0f, -toUnits(measures::kCheckpointBeforeFinish)});
    addLineVolume(checkpointObject, kTrackWidth);
    auto& checkpoint = checkpointObject.addComponent<CheckpointController>();
    checkpoint.flc = &finishLine;
    stadium.checkpoint = &checkpoint;

    addStartingLines(scene, stadium);
    addSplits(scene, stadium);
    return stadium;
}

}  // namespace game
