#include "game/scene/RacerTemplate.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "game/core/PlayerAttributes.h"
#include "game/scene/RacerPhysicalSettings.h"
#include "game/scene/WorldMeasures.h"
#include "game/sim/EnergyMeterController.h"
#include "game/sim/OrientationController.h"
#include "game/sim/PlayerAnimationV2.h"
#include "game/sim/RacerFootV2.h"
#include "game/sim/TimerController.h"

namespace game {
namespace {

using measures::toUnits;
namespace rs = racer_settings;

int racerLayer(engine::Scene& scene) {
    const int existing = engine::Layers::nameToLayer(kRacerLayerName);
    if (existing >= 0) {
        return existing;
    }
    const int layer = engine::Layers::add(kRacerLayerName);
    scene.physics().setLayersCollide(layer, layer, false);
    return layer;
}

std::shared_ptr<const engine::AnimatorController> racerController() {
    using Kind = engine::AnimatorParameterKind;
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Racer";
        for (const char* name :
             {"groundContact", "upInSet", "onCurve", "input", "right", "left", "launch"}) {
            c->parameters.push_back({name, Kind::Bool});
        }
        c->parameters.push_back({"leadLeg", Kind::Int});
        for (const char* name :
             {"limbSpeed", "legSpeed", "armFlexL", "armExtendL", "armFlexR", "armExtendR"}) {
            c->parameters.push_back({name, Kind::Float});
        }
        c->layers.push_back({"Base", 1.0f});
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

RacerFootV2& makeFoot(engine::Scene& scene, engine::GameObject& body, const char* name, float side,
                      int layer) {
    engine::GameObject& object = scene.createObject(name, &body);
    object.layer = layer;
    object.localPosition = {toUnits(side * rs::kFootSideOffset), toUnits(rs::kFootSize.y / 2.0f),
                            0.0f};
    auto& box = object.addComponent<engine::BoxCollider>();
    box.size = {toUnits(rs::kFootSize.x), toUnits(rs::kFootSize.y), toUnits(rs::kFootSize.z)};
    // Ground friction is the running model's force; the contact itself must not grip.
    box.friction = 0.0f;
    auto& foot = object.addComponent<RacerFootV2>();
    foot.bc = &box;
    return foot;
}

}  // namespace

engine::GameObject& makeRacerFromTemplate(engine::Scene& scene, const std::string& name,
                                          const std::string& tag) {
    const int layer = racerLayer(scene);
    engine::GameObject& body = scene.createObject(name);
    body.tag = tag;
    body.layer = layer;

    auto& rb = body.addComponent<engine::RigidBody>();
    rb.setMass(rs::kMass);
    rb.setDrag(rs::kDrag);
    rb.setFreezeRotation(true, true, true);

    auto& attributes = body.addComponent<PlayerAttributes>();
    auto& animator = body.addComponent<engine::Animator>();
    attributes.animator = &animator;
    attributes.animatorControllers = {racerController()};
    animator.setController(racerController());

    engine::GameObject& gyro = scene.createObject("Gyro", &body);
    engine::GameObject& root = scene.createObject("Root", &body);
    root.localPosition = {0.0f, toUnits(rs::kHipHeight), 0.0f};
    root.localRotation = engine::angleAxis(rs::kRootRestPitch, engine::kRight);
    // The torso hangs under the root bone turned upright again.
    engine::GameObject& hips = scene.createObject("Hips", &root);
    hips.localRotation = engine::angleAxis(-rs::kRootRestPitch, engine::kRight);
    engine::GameObject& chest = scene.createObject("Chest", &hips);
    chest.tag = "Chest";
    chest.layer = layer;
    chest.localPosition = {0.0f, toUnits(rs::kChestAboveHip), 0.0f};
    auto& chestBox = chest.addComponent<engine::BoxCollider>();
    chestBox.size = {toUnits(rs::kChestSize.x), toUnits(rs::kChestSize.y),
                     toUnits(rs::kChestSize.z)};

    auto& anim = body.addComponent<PlayerAnimationV2>();
    anim.rb = &rb;
    anim.animator = &animator;
    anim.gyro = &gyro;
    anim.root = &root;
    anim.attributes = &attributes;
    anim.frictionMagnitude = rs::kFrictionMagnitude;
    anim.oc = &body.addComponent<OrientationController>();
    anim.emc = &body.addComponent<EnergyMeterController>();
    auto& tc = body.addComponent<TimerController>();
    tc.attributes = &attributes;
    tc.animation = &anim;
    tc.oc = anim.oc;
    anim.tc = &tc;

    for (auto [foot, side] :
         {std::pair{&anim.rightFootScript, 1.0f}, std::pair{&anim.leftFootScript, -1.0f}}) {
        RacerFootV2& made =
            makeFoot(scene, body, side > 0.0f ? "RightFoot" : "LeftFoot", side, layer);
        made.anim = &anim;
        made.rb = &rb;
        made.animator = &animator;
        *foot = &made;
    }
    return body;
}

}  // namespace game
