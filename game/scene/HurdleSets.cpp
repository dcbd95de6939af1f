/*
 * Turns an event's hurdle measures into scene objects and gives racers the parts that react to
 * them. makeHurdlesSet looks up the measures, prepares the layers, then walks lanes and distances,
 * asking the placement for a track point and building one hurdle there. addRacerHurdleParts builds
 * the other side: a leg volume that rises with the hurdle weight and a finder with its indicator.
 * The two sides meet only through the layer pairs opened in hurdleLayers, which both entry points
 * call, so either may run first. Measures stay in metres until toUnits converts them at the
 * component or position that uses them.
 */
#include "game/scene/HurdleSets.h"

#include <cmath>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/ExecutionOrder.h"
#include "game/core/WorldMeasures.h"
#include "game/scene/Stadium.h"
#include "game/sim/Bot_AI.h"
#include "game/sim/HurdleController.h"
#include "game/sim/HurdleFinder.h"
#include "game/sim/HurdleManager.h"
#include "game/sim/HurdleParticles.h"
#include "game/sim/PlayerAnimationV2.h"
#include "game/sim/ProbeTarget.h"

namespace game {

using measures::toUnits;
namespace hm = hurdle_measures;

// The returned pointer refers to a constant with static lifetime, so callers may keep it and must
// not free it. Null is the signal for an event without hurdles, and callers must test for it.
const hm::HurdleSetMeasures* hm::ForEvent(RaceEvent event) {
    if (event == RaceVocabulary::RACE_EVENT_110MH) {
        return &k110mHurdles;
    }
    if (event == RaceVocabulary::RACE_EVENT_400MH) {
        return &k400mHurdles;
    }
    return nullptr;
}

std::vector<float> hm::HurdleDistances(const HurdleSetMeasures& set) {
    std::vector<float> distances;
    for (int i = 0; i < set.count; ++i) {
        // Multiplying from the first hurdle, not adding step by step, keeps rounding errors from
        // piling up down the lane. For the 110 m set the tenth hurdle (i = 9) stands at 13.72 + 9
        // * 9.14 = 95.98 m, which leaves the 14.02 m run-in. A count of zero gives an empty list.
        distances.push_back(set.firstFromStart + static_cast<float>(i) * set.spacing);
    }
    return distances;
}

LanePlacement stadiumPlacement(RaceEvent event) {
    // The event is captured by value, so the returned function stays usable after this call has
    // ended.
    return [event](int lane, float metres) {
        const TrackPoint at = Stadium::pointAlongLane(event, lane, metres);
        return LanePoint{at.position, at.forward};
    };
}

namespace {

// Looks the name up before adding it, so repeated calls share one layer. The result can still be
// negative if adding fails, which is why callers test it before touching the collision table.
int namedLayer(const char* name) {
    const int layer = engine::Layers::nameToLayer(name);
    return layer >= 0 ? layer : engine::Layers::add(name);
}

/// A named layer that meets no layer at all: the hurdles' layers open only the pairs they
/// need.
int isolatedLayer(engine::Scene& scene, const char* name) {
    const int layer = namedLayer(name);
    if (layer >= 0) {
        for (int other = 0; other < engine::Layers::kCount; ++other) {
            scene.physics().setLayersCollide(layer, other, false);
        }
    }
    return layer;
}

/// Hurdles meet only the ground and the racers' hurdle-contact volumes: a racer's feet and
/// body pass through them, so a hurdle acts on a racer only through the contact rules (a bot,
/// whose volumes are off, never touches one), and a toppled frame still lands on the track.
struct HurdleLayers {
    int hurdle = -1;
    int contact = -1;
};

HurdleLayers hurdleLayers(engine::Scene& scene) {
    // Both layers are isolated before a pair is opened, because isolating the contact layer also
    // closes its pair with the hurdle layer. Calling this again closes and reopens the same pairs,
    // so the table ends up the same.
    const HurdleLayers layers{isolatedLayer(scene, kHurdleLayerName),
                              isolatedLayer(scene, kHurdleContactLayerName)};
    if (layers.hurdle >= 0 && layers.contact >= 0) {
        scene.physics().setLayersCollide(layers.hurdle, 0, true);
        scene.physics().setLayersCollide(layers.hurdle, layers.contact, true);
    }
    return layers;
}

engine::BoxCollider& addBox(engine::GameObject& object, const engine::Vec3& sizeMetres,
                            const engine::Vec3& centreMetres, bool trigger) {
    auto& box = object.addComponent<engine::BoxCollider>();
    // Takes metres and converts here; passing a value that already went through toUnits would
    // scale it twice.
    box.setSize({toUnits(sizeMetres.x), toUnits(sizeMetres.y), toUnits(sizeMetres.z)});
    box.setCenter({toUnits(centreMetres.x), toUnits(centreMetres.y), toUnits(centreMetres.z)});
    box.setTrigger(trigger);
    return box;
}

void makeHurdle(engine::Scene& scene, engine::GameObject& set, const std::string& name,
                const LanePoint& at, const hm::HurdleSetMeasures& measures, int hurdleLayer,
                int raycastLayer, int finderLayer) {
    const float height = measures.height;
    engine::GameObject& hurdle = scene.createObject(name, &set);
    // The placement's position is used as it comes, without toUnits, unlike the measures below.
    hurdle.setLocalPosition(at.position);
    // Yaw about the up axis that turns local +z along the lane: a heading of (0, 0, 1) gives 0
    // degrees and (1, 0, 0) gives 90. The boxes and panels below rely on x running across the lane
    // and z along it.
    hurdle.setLocalRotation(
        engine::angleAxis(glm::degrees(std::atan2(at.heading.x, at.heading.z)), engine::kUp));

    // Only the frame topples; the clearance zone and the probe panels stay where the hurdle
    // stood, so a toppled frame sweeps no zone into the racer's way.
    engine::GameObject& frame = scene.createObject("Frame", &hurdle);
    frame.tag = HurdleController::HURDLE_TAG;
    frame.setLayer(hurdleLayer);
    auto& body = frame.addComponent<engine::RigidBody>();
    body.setMass(hm::kHurdleMass);
    body.setAngularDrag(hm::kHurdleAngularDrag);
    // A standing hurdle rests until a racer knocks it over: it stands asleep from the start.
    body.setCanSleep(true);
    body.sleep();
    // The measured height is the bar's top, so the box centre lies half a thickness lower: 1.067 -
    // 0.035 = 1.032 m for the 110 m hurdle.
    const float barCentre = height - hm::kBarThickness / 2.0f;
    addBox(frame, {hm::kHurdleWidth, hm::kBarThickness, hm::kBarDepth}, {0.0f, barCentre, 0.0f},
           false);
    const float uprightHeight = height - hm::kBarThickness;
    for (float side : {-1.0f, 1.0f}) {
        // Uprights end where the bar begins. Their centres sit (1.18 - 0.04) / 2 = 0.57 m to
        // either side, so their outer faces line up with the bar's ends at 0.59 m.
        addBox(frame, {hm::kUprightSection, uprightHeight, hm::kUprightSection},
               {side * (hm::kHurdleWidth - hm::kUprightSection) / 2.0f, uprightHeight / 2.0f, 0.0f},
               false);
    }
    auto& mesh = frame.addComponent<engine::MeshRenderer>();
    mesh.mesh = "Hurdle";
    mesh.materials = {engine::Material{"Hurdle"}};
    scene.createObject("Splinters", &frame).addComponent<HurdleParticles>();

    engine::GameObject& clear = scene.createObject(HurdleController::CLEAR_COLLIDER_NAME, &hurdle);
    clear.tag = HurdleController::HURDLE_TAG;
    clear.setLayer(hurdleLayer);
    // A trigger, so it reports a passing leg volume without pushing it. For the 110 m hurdle the
    // zone runs from 1.367 m to 1.967 m, with its centre at 1.667 m.
    addBox(clear, {hm::kHurdleWidth, hm::kClearHeight, hm::kClearDepth},
           {0.0f, height + hm::kClearGapAboveBar + hm::kClearHeight / 2.0f, 0.0f}, true);

    const engine::Vec3 panel{toUnits(measures::kLaneWidth), toUnits(height),
                             toUnits(hm::kProbePanelDepth)};
    engine::GameObject& raycast = scene.createObject("RaycastCollider", &hurdle);
    raycast.setLayer(raycastLayer);
    for (float along : measures.botProbePanelsAlong) {
        // One target per offset, all on the same object; the offsets are metres along the lane,
        // with negative ones before the hurdle.
        auto& target = raycast.addComponent<ProbeTarget>();
        target.size = panel;
        target.center = {0.0f, toUnits(height / 2.0f), toUnits(along)};
    }
    engine::GameObject& finder =
        scene.createObject(HurdleManager::PLAYER_HURDLE_OBJECT_NAME, &hurdle);
    finder.setLayer(finderLayer);
    auto& target = finder.addComponent<ProbeTarget>();
    target.size = panel;
    target.center = {0.0f, toUnits(height / 2.0f), 0.0f};
    finder.setActive(false);
}

/// Lifts the racer's hurdle-contact volume with its hurdle weight: the tucked legs.
class HurdleTuck : public engine::Component {
  public:
    const PlayerAnimationV2* anim = nullptr;
    float restHeight = 0.0f;
    float lift = 0.0f;

    int executionOrder() const override { return ExecutionOrder::RACER_FOOT; }
    void fixedUpdate() override {
        if (anim != nullptr) {
            engine::GameObject& legs = gameObject();
            engine::Vec3 at = legs.localPosition();
            // Computed from the rest height instead of the current one, so the lift never
            // accumulates over steps. With weight 0.5 the volume's base stands at 0.35 + 0.5 *
            // 0.85 = 0.775 m.
            at.y = restHeight + lift * anim->hurdleWeight;
            legs.setLocalPosition(at);
        }
    }
};

}  // namespace

engine::GameObject& makeHurdlesSet(engine::Scene& scene, RaceEvent event,
                                   const LanePlacement& placement) {
    engine::GameObject& set =
        scene.createObject("HurdlesSet_" + RaceVocabulary::RaceEventToString(event));
    const hm::HurdleSetMeasures* measures = hm::ForEvent(event);
    // A flat event or an empty placement yields the named but childless set, so the caller always
    // gets an object back. Calling an empty std::function would throw.
    if (measures == nullptr || !placement) {
        return set;
    }
    // The probes' targets are no colliders; their layers only tell the two probes apart.
    const int raycastLayer = namedLayer(Bot_AI::HURDLE_LAYER_NAME);
    const int finderLayer = namedLayer(HurdleFinder::PROBE_LAYER_NAME);
    const int hurdleLayer = hurdleLayers(scene).hurdle;
    const std::vector<float> distances = hm::HurdleDistances(*measures);
    for (int lane = 1; lane <= HurdleManager::LANE_COUNT; ++lane) {
        for (std::size_t i = 0; i < distances.size(); ++i) {
            // Lanes and hurdle numbers in the name count from 1, while the distance list is
            // indexed from 0.
            makeHurdle(scene, set, "Hurdle (" + std::to_string(lane) + ") " + std::to_string(i + 1),
                       placement(lane, distances[i]), *measures, hurdleLayer, raycastLayer,
                       finderLayer);
        }
    }
    return set;
}

void addRacerHurdleParts(engine::Scene& scene, engine::GameObject& body, PlayerAnimationV2& anim) {
    engine::GameObject& legs = scene.createObject("HurdleContact", &body);
    legs.setLayer(hurdleLayers(scene).contact);
    const engine::Vec3 size = hm::kLegVolumeSize;
    auto& box = legs.addComponent<engine::BoxCollider>();
    box.setTrigger(true);
    box.setSize({toUnits(size.x), toUnits(size.y), toUnits(size.z)});
    // box.size() is already in scene units, so it is not converted again. Raising the centre by
    // half the height puts the box's bottom at the object's origin, which lets the local position
    // alone set how high the legs hang.
    box.setCenter({0.0f, box.size().y / 2.0f, 0.0f});
    legs.setLocalPosition({0.0f, toUnits(hm::kLegVolumeBottom), 0.0f});
    auto& controller = legs.addComponent<HurdleController>();
    controller.anim = &anim;
    controller.slowdownMagnitude = hm::kSlowdownMagnitude;
    auto& tuck = legs.addComponent<HurdleTuck>();
    tuck.anim = &anim;
    // Read back after the position has been set above; taken earlier, it would miss the rest
    // height and the tuck would pull the volume down.
    tuck.restHeight = legs.localPosition().y;
    tuck.lift = toUnits(hm::kTuckLift);

    engine::GameObject& lookOrigin = scene.createObject("HurdleLookOrigin", &body);
    lookOrigin.setLocalPosition({0.0f, toUnits(hm::kFinderProbeHeight), 0.0f});
    engine::GameObject& indicator = scene.createObject("HurdleIndicator", &body);
    indicator.setLocalPosition({0.0f, toUnits(hm::kIndicatorHeight), 0.0f});
    auto& finder = body.addComponent<HurdleFinder>();
    finder.lookOrigin = &lookOrigin;
    // Read once here, so the animation's gyro has to be set before this function is called.
    finder.gyro = anim.gyro;
    finder.indicator = &indicator;
    finder.proximityText = &indicator.addComponent<engine::Text>();
    indicator.setActive(false);
}

}  // namespace game
