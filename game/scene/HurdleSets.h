#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Scene.h"
#include "game/core/RaceVocabulary.h"

namespace game {

class PlayerAnimationV2;

/// The layer of the hurdles' frames and clearance zones, and that of the racers' contact
/// volumes: the only layers a hurdle meets besides the ground.
inline constexpr const char* kHurdleLayerName = "Hurdle";
inline constexpr const char* kHurdleContactLayerName = "HurdleContact";

namespace hurdle_measures {

// The hurdle sets of a standard track, in metres (converted once, in HurdleSets.cpp).

/// One event's hurdles: how many stand in each lane, where the first stands after the start
/// line, the spacing, the run-in after the last, and the height of the bar's top. The bots'
/// probe targets of each hurdle stand in a row through its clearance stride
/// (`botProbePanelsAlong`, metres along the lane from the hurdle), no farther apart than the
/// probe's reach, so a bot holds its hurdle input through the stride; the row's length sets
/// how long a bot stays tucked.
struct HurdleSetMeasures {
    int count = 0;
    float firstFromStart = 0.0f;
    float spacing = 0.0f;
    float lastBeforeFinish = 0.0f;
    float height = 0.0f;
    std::array<float, 5> botProbePanelsAlong{};
};

inline constexpr HurdleSetMeasures k110mHurdles{10,     13.72f, 9.14f,
                                                14.02f, 1.067f, {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}};
inline constexpr HurdleSetMeasures k400mHurdles{10,    45.0f,  35.0f,
                                                40.0f, 0.914f, {-2.5f, -1.2f, 0.0f, 1.2f, 2.4f}};

/// A hurdle's width across the lane, and the depth of its bar.
inline constexpr float kHurdleWidth = 1.18f;
inline constexpr float kBarThickness = 0.07f;
inline constexpr float kBarDepth = 0.03f;
/// An upright: its square section (it stands from the ground up to the bar).
inline constexpr float kUprightSection = 0.04f;
/// The clearance zone over the bar: how far above the bar's top it starts, and its height.
/// The gap keeps an untucked leg, which touches the bar, out of it.
inline constexpr float kClearGapAboveBar = 0.30f;
inline constexpr float kClearHeight = 0.60f;
inline constexpr float kClearDepth = 0.10f;
/// The bots' probe targets and the finder's: thin panels across the lane. The finder's
/// stands at the hurdle; the bots' where the set's measures place them. Thin panels, not one
/// deep box, because a probe that starts inside a box does not see it.
inline constexpr float kProbePanelDepth = 0.02f;
/// Mass of a hurdle: heavy enough that a hit's torque tips it over instead of spinning it.
inline constexpr float kHurdleMass = 90.0f;
inline constexpr float kHurdleAngularDrag = 2.0f;

/// The racer's hurdle-contact volume: its legs, from above the feet to a knee lifted to the
/// hip, across the legs and along the stride. Tucked at full hurdle weight it rises by
/// kTuckLift, clear of the bar and into the clearance zone.
inline constexpr engine::Vec3 kLegVolumeSize{0.36f, 0.80f, 0.30f};
inline constexpr float kLegVolumeBottom = 0.35f;
inline constexpr float kTuckLift = 0.85f;
/// Height of the finder's probe (under the lower bar) and of its indicator over the racer.
inline constexpr float kFinderProbeHeight = 0.45f;
inline constexpr float kIndicatorHeight = 2.3f;
/// The slowdown of a touched hurdle (HurdleController::slowdownMagnitude): for the racer's
/// mass, touching all three boxes unprepared (hurdle weight 0) takes about half its speed.
inline constexpr float kSlowdownMagnitude = 18.4f;

/// The event's hurdle measures; null for a flat event.
const HurdleSetMeasures* ForEvent(RaceEvent event);
/// Distances of each hurdle from the start line, in metres.
std::vector<float> HurdleDistances(const HurdleSetMeasures& set);

}  // namespace hurdle_measures

/// Where a point `metres` along `lane` from the event's start line lies on the track, and
/// which way the lane runs there (a unit vector along the ground).
struct LanePoint {
    engine::Vec3 position{0.0f};
    engine::Vec3 heading{0.0f, 0.0f, 1.0f};
};
using LanePlacement = std::function<LanePoint(int lane, float metres)>;

/// The stadium's placement for an event: along each lane from the event's start line, round
/// the bends, on the lane's centre.
LanePlacement stadiumPlacement(RaceEvent event);

/// Builds the hurdle set of a hurdle event in `scene`: every lane's hurdles, each named
/// "Hurdle (lane) n": a child "Frame" with a rigid body, three box colliders tagged "Hurdle"
/// (bar and two uprights) and a splinter burst, and beside it, fixed, a "ClearCollider" zone
/// above the bar, the bots' probe targets on the layer "HurdleRaycastCollider" and an inactive
/// "PlayerHurdleObject" target on the layer of that name (probe targets, not colliders: the
/// racers' probes look at them without the physics world). The frames and zones lie on the layer
/// kHurdleLayerName, which meets only the ground and the racers' hurdle-contact volumes. Lays
/// the hurdles along `placement`.
engine::GameObject& makeHurdlesSet(engine::Scene& scene, RaceEvent event,
                                   const LanePlacement& placement);

/// Adds the racer template's hurdle parts under `body`: the hurdle-contact volume (a trigger
/// on the layer kHurdleContactLayerName with its HurdleController, lifted with the racer's
/// hurdle weight) and the hurdle finder with its indicator, inactive until activated.
void addRacerHurdleParts(engine::Scene& scene, engine::GameObject& body, PlayerAnimationV2& anim);

}  // namespace game
