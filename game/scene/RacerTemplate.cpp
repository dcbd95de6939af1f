/*
 * Builds a complete racer as a tree of scene objects and wires its components together by raw
 * pointer. The body carries the rigid body, record, animator, running model and controllers; under
 * it hang an upper-body chain from the root, a separate leg chain from a pelvis, and two foot
 * colliders. The running model sits at the centre: the feet, timer, hurdle parts, sound cues and
 * rig are all given it. Bones are made parents first, then the record, the running model and the
 * rig receive pointers to them. Posing the skeleton and moving the foot colliders to it come last,
 * once everything is linked.
 */
#include "game/scene/RacerTemplate.h"

#include <array>
#include <memory>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/WorldMeasures.h"
#include "game/scene/AirResistance.h"
#include "game/scene/HurdleSets.h"
#include "game/scene/RacerPhysicalSettings.h"
#include "game/scene/RacerPresentationParts.h"
#include "game/scene/RacerRig.h"
#include "game/scene/RacerRigSettings.h"
#include "game/scene/RacerSoundCues.h"
#include "game/sim/EnergyMeterController.h"
#include "game/sim/GravityModifier.h"
#include "game/sim/OrientationController.h"
#include "game/sim/PlayerAnimationV2.h"
#include "game/sim/RacerFootV2.h"
#include "game/sim/TimerController.h"

namespace game {
namespace {

using measures::toUnits;
namespace rs = racer_settings;
namespace rig = rig_settings;

// The lambda initialises a function-local static, so the controller is built once, on the first
// call, and every racer shares the same read-only object. Nothing that differs between racers can
// be stored in it.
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
        // The creator's preview racer lands on its platform.
        c->parameters.push_back({"Land", Kind::Trigger});
        for (const char* name : {"limbSpeed", "legSpeed", "armFlexL", "armExtendL", "armFlexR",
                                 "armExtendR", "horizSpeed"}) {
            c->parameters.push_back({name, Kind::Float});
        }
        // The base layer is added first and so takes index 0; the named layers follow from index 1
        // in the order of kRacerLayerNames. It starts at full weight and the others at zero.
        c->layers.push_back({"Base", 1.0f});
        for (const char* name : rig::kRacerLayerNames) {
            c->layers.push_back({name, 0.0f});
        }
        // No poser: the racer's rig poses it from these parameters (RacerRig::animate).
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

// The foot is a child of the body, not of the foot bone, so it does not inherit the bone's
// movement; the running model's syncFootColliders has to bring it there. Only the box is linked
// here: the caller must still fill in the running model, rigid body and animator.
RacerFootV2& makeFootCollider(engine::Scene& scene, engine::GameObject& body, const char* name,
                              int layer) {
    engine::GameObject& object = scene.createObject(name, &body);
    object.setLayer(layer);
    auto& box = object.addComponent<engine::BoxCollider>();
    // The size has to be set first, because the centre is computed from it. Raising the box by
    // half its height puts its underside at the object's origin: a box 2 units high is centred at
    // y = 1 and spans 0 to 2.
    box.setSize({toUnits(rs::kFootSize.x), toUnits(rs::kFootSize.y), toUnits(rs::kFootSize.z)});
    // The collider sits on the sole point of the foot bone it follows.
    box.setCenter({0.0f, box.size().y / 2.0f, 0.0f});
    // Ground friction is the running model's force; the contact itself must not grip.
    box.friction = 0.0f;
    auto& foot = object.addComponent<RacerFootV2>();
    foot.bc = &box;
    return foot;
}

/// The ten article renderers, each on an object of its own under the body: a plain surface and
/// the outline after it, until the record's clothing replaces them.
void addArticleRenderers(engine::Scene& scene, engine::GameObject& body, PlayerAttributes& att) {
    // Each row pairs an object name with the address of the record's pointer for that article, so
    // one loop can fill in every field. Raising kArticleCount without adding a row would leave a
    // null pair that the loop then dereferences.
    const std::array<std::pair<const char*, engine::MeshRenderer**>, kArticleCount> articles{{
        {"Body", &att.smr_dummy},
        {"Top", &att.smr_top},
        {"Bottoms", &att.smr_bottoms},
        {"Shoes", &att.smr_shoes},
        {"Socks", &att.smr_socks},
        {"Headband", &att.smr_headband},
        {"Sleeve", &att.smr_sleeve},
        {"Wrist", &att.smr_wrist},
        {"Face", &att.smr_face},
        {"Leggings", &att.smr_leggings},
    }};
    engine::Material surface;
    surface.name = "Cloth";
    engine::Material outline;
    outline.name = "Outline";
    outline.colorTint = {0.05f, 0.05f, 0.07f, 1.0f};
    outline.outlineThickness = rig::kOutlineThickness;
    for (const auto& [name, renderer] : articles) {
        engine::GameObject& object = scene.createObject(name, &body);
        auto& r = object.addComponent<engine::MeshRenderer>();
        r.materials = {surface, outline};
        *renderer = &r;
    }
}

}  // namespace

// Returns the body, whose position is not set here, so the caller places it. Heights are measured
// from the body's origin, and +x is the racer's right.
engine::GameObject& makeRacerFromTemplate(engine::Scene& scene, const std::string& name,
                                          const std::string& tag) {
    // The body and both feet share the racer layer, while the chest collider gets a layer of its
    // own, so collision rules can tell the two apart.
    const RaceLayers layers = raceLayers(scene);
    const int layer = layers.racer;
    engine::GameObject& body = scene.createObject(name);
    body.tag = tag;
    body.setLayer(layer);

    auto& rb = body.addComponent<engine::RigidBody>();
    rb.setMass(rs::kMass);
    rb.setDrag(rs::kDrag);
    // With all three axes frozen, contacts cannot tip or spin the body; a turn has to be set by
    // code.
    rb.setFreezeRotation(true, true, true);
    // Only its legs move it: a block or a toppled hurdle it brushes cannot change its run.
    rb.setSelfDriven(true);

    auto& attributes = body.addComponent<PlayerAttributes>();
    auto& animator = body.addComponent<engine::Animator>();
    attributes.animator = &animator;
    // Both calls return the same shared object: the record keeps it in a list, and the animator is
    // given it as the controller in use.
    attributes.animatorControllers = {racerController()};
    animator.setController(racerController());

    engine::GameObject& gyro = scene.createObject("Gyro", &body);
    engine::GameObject& root = scene.createObject("Root", &body);
    root.setLocalPosition({0.0f, toUnits(rs::kHipHeight), 0.0f});
    root.setLocalRotation(engine::angleAxis(rs::kRootRestPitch, engine::kRight));
    // The upper body hangs under the root bone, turned upright again.
    engine::GameObject& hips = scene.createObject("Hips", &root);
    // The two pitches cancel: the root turns by p degrees and the hips by -p about the same axis,
    // so offsets under the hips are upright in the body's frame. Changing one angle without the
    // other would tilt the whole upper body.
    hips.setLocalRotation(engine::angleAxis(-rs::kRootRestPitch, engine::kRight));
    engine::GameObject& spine = scene.createObject("Spine", &hips);
    // The chest collider has a frame of its own under the root, which the rig turns with the
    // set position and the launch only: the poses drawn over them never move the collider
    // that the finish line times.
    engine::GameObject& chestFrame = scene.createObject("ChestFrame", &root);
    // Copying the hips' rotation makes this frame upright too, so the chest's height is measured
    // straight up from the hip. The value is copied once, and later turns of the hips do not carry
    // over.
    chestFrame.setLocalRotation(hips.localRotation());
    engine::GameObject& chest = scene.createObject("Chest", &chestFrame);
    chest.tag = "Chest";
    chest.setLayer(layers.chest);
    chest.setLocalPosition({0.0f, toUnits(rs::kChestAboveHip), 0.0f});
    auto& chestBox = chest.addComponent<engine::BoxCollider>();
    chestBox.setSize(
        {toUnits(rs::kChestSize.x), toUnits(rs::kChestSize.y), toUnits(rs::kChestSize.z)});
    engine::GameObject& neck = scene.createObject("Neck", &spine);
    neck.setLocalPosition({0.0f, toUnits(rig::kNeckAboveHip), 0.0f});
    engine::GameObject& head = scene.createObject("Head", &neck);
    head.setLocalPosition({0.0f, toUnits(rig::kHeadAboveNeck), 0.0f});
    // No component is given this object here; the shared name constant is what lets a view find
    // it.
    scene.createObject(kHeadCameraName, &head)
        .setLocalPosition({0.0f, toUnits(rig::kEyesAboveHead), toUnits(rig::kEyesAheadOfHead)});
    // Both arms start at neck height, the right at +x and the left at -x. Each lower arm then
    // begins one upper-arm length down, at the elbow.
    const float shoulder = toUnits(rig::kShoulderSide);
    engine::GameObject& upperArmRight = scene.createObject("UpperArmRight", &spine);
    upperArmRight.setLocalPosition({shoulder, toUnits(rig::kNeckAboveHip), 0.0f});
    engine::GameObject& upperArmLeft = scene.createObject("UpperArmLeft", &spine);
    upperArmLeft.setLocalPosition({-shoulder, toUnits(rig::kNeckAboveHip), 0.0f});
    engine::GameObject& lowerArmRight = scene.createObject("LowerArmRight", &upperArmRight);
    lowerArmRight.setLocalPosition({0.0f, -toUnits(rig::kUpperArmLength), 0.0f});
    engine::GameObject& lowerArmLeft = scene.createObject("LowerArmLeft", &upperArmLeft);
    lowerArmLeft.setLocalPosition({0.0f, -toUnits(rig::kUpperArmLength), 0.0f});

    // The legs hang from a pelvis of their own, so that the lean bends only the upper body.
    engine::GameObject& pelvis = scene.createObject("Pelvis", &body);
    // The pelvis stands as high as the root but is a child of the body and has no rest pitch, so
    // the root's turns never reach the legs.
    pelvis.setLocalPosition({0.0f, toUnits(rs::kHipHeight), 0.0f});
    // The same value goes to the rig as legSide below, so the rig and the thigh offsets agree on
    // how far each leg stands from the middle.
    const float side = toUnits(rs::kFootSideOffset);
    engine::GameObject& thighRight = scene.createObject("ThighRight", &pelvis);
    thighRight.setLocalPosition({side, 0.0f, 0.0f});
    engine::GameObject& thighLeft = scene.createObject("ThighLeft", &pelvis);
    thighLeft.setLocalPosition({-side, 0.0f, 0.0f});
    // The shins and foot bones get no offset here and start at their parents' origins. The rig
    // receives pointers to them and is run once at the end, before the colliders are synced.
    engine::GameObject& shinRight = scene.createObject("ShinRight", &thighRight);
    engine::GameObject& shinLeft = scene.createObject("ShinLeft", &thighLeft);
    engine::GameObject& footBoneRight = scene.createObject("FootBoneRight", &pelvis);
    engine::GameObject& footBoneLeft = scene.createObject("FootBoneLeft", &pelvis);
    // The drawn feet end the shins; the foot bones above are where the colliders go.
    engine::GameObject& ankleRight = scene.createObject("AnkleRight", &shinRight);
    engine::GameObject& ankleLeft = scene.createObject("AnkleLeft", &shinLeft);
    for (engine::GameObject* ankle : {&ankleRight, &ankleLeft}) {
        ankle->setLocalPosition({0.0f, -toUnits(rig::kShinLength), 0.0f});
    }
    engine::GameObject& toeRight = scene.createObject("ToeRight", &ankleRight);
    engine::GameObject& toeLeft = scene.createObject("ToeLeft", &ankleLeft);
    // The toe lies below the ankle by the ankle's height and ahead of it along +z, the racer's
    // forward.
    for (engine::GameObject* toe : {&toeRight, &toeLeft}) {
        toe->setLocalPosition({0.0f, -toUnits(rig::kAnkleHeight), toUnits(rig::kToeAhead)});
    }

    attributes.torso = &spine;
    attributes.neck = &neck;
    attributes.head = &head;
    attributes.thighRight = &thighRight;
    attributes.thighLeft = &thighLeft;
    attributes.shinRight = &shinRight;
    attributes.shinLeft = &shinLeft;
    attributes.upperArmRight = &upperArmRight;
    attributes.upperArmLeft = &upperArmLeft;
    attributes.lowerArmRight = &lowerArmRight;
    attributes.lowerArmLeft = &lowerArmLeft;
    // The record's feet are the bones that the colliders follow, not the drawn ankles or toes.
    attributes.footRight = &footBoneRight;
    attributes.footLeft = &footBoneLeft;

    // The model keeps raw pointers to the components and bones made here, so none of them may be
    // removed while the racer is in use.
    auto& anim = body.addComponent<PlayerAnimationV2>();
    anim.rb = &rb;
    anim.animator = &animator;
    anim.gyro = &gyro;
    anim.root = &root;
    anim.attributes = &attributes;
    anim.frictionMagnitude = rs::kFrictionMagnitude;
    anim.rightFootBone = &footBoneRight;
    anim.leftFootBone = &footBoneLeft;
    anim.hips = &hips;
    anim.rightUpperLeg = &thighRight;
    anim.leftUpperLeg = &thighLeft;
    anim.rightAnkle = &ankleRight;
    anim.leftAnkle = &ankleLeft;
    // The names differ from the record's: here the foot is the drawn toe object, while the foot
    // bone above is what the record calls the foot.
    anim.rightFoot = &toeRight;
    anim.leftFoot = &toeLeft;
    anim.rightUpperArm = &upperArmRight;
    anim.leftUpperArm = &upperArmLeft;
    anim.rightLowerArm = &lowerArmRight;
    anim.leftLowerArm = &lowerArmLeft;
    anim.oc = &body.addComponent<OrientationController>();
    anim.emc = &body.addComponent<EnergyMeterController>();
    // The timer and the running model refer to each other, so the timer is created first and the
    // link back is set afterwards. Both share one bend controller.
    auto& tc = body.addComponent<TimerController>();
    tc.attributes = &attributes;
    tc.animation = &anim;
    tc.oc = anim.oc;
    anim.tc = &tc;

    // The extra gravity and the air resistance get the same rigid body as the running model, so
    // all of them work on one mass.
    auto& gravity = body.addComponent<GravityModifier>();
    gravity.rb = &rb;
    gravity.magnitude = rs::kExtraGravityMagnitude;
    auto& air = body.addComponent<AirResistance>();
    air.rb = &rb;
    air.coefficient = rs::kAirResistance;

    // Each pair holds the address of the running model's pointer for one foot and the name of its
    // object. The loop writes the new foot back through that address, so the model and its feet
    // end up pointing at each other.
    for (auto [foot, name] : {std::pair{&anim.rightFootScript, "RightFoot"},
                              std::pair{&anim.leftFootScript, "LeftFoot"}}) {
        RacerFootV2& made = makeFootCollider(scene, body, name, layer);
        made.anim = &anim;
        made.rb = &rb;
        made.animator = &animator;
        *foot = &made;
    }

    // The helpers that take the running model come after this wiring, so they receive it with its
    // bones, controllers and feet in place.
    addRacerHurdleParts(scene, body, anim);
    addArticleRenderers(scene, body, attributes);
    addRacerPresentation(scene, body, head, anim);
    auto& cues = body.addComponent<RacerSoundCues>();
    // The cues see the running model through a const pointer: they can read its state but not
    // steer it.
    cues.anim = &anim;
    cues.audio = &addRacerAudio(scene, body);

    // The rig works on the same bones that the record and the running model point at, and is also
    // given the pelvis and the chest frame, which neither of them receives above.
    auto& rigPose = body.addComponent<RacerRig>();
    rigPose.anim = &anim;
    rigPose.animator = &animator;
    rigPose.pelvis = &pelvis;
    rigPose.hips = &hips;
    rigPose.chestFrame = &chestFrame;
    rigPose.spine = &spine;
    rigPose.neck = &neck;
    rigPose.lowerArmRight = &lowerArmRight;
    rigPose.lowerArmLeft = &lowerArmLeft;
    rigPose.ankleRight = &ankleRight;
    rigPose.ankleLeft = &ankleLeft;
    rigPose.thighRight = &thighRight;
    rigPose.thighLeft = &thighLeft;
    rigPose.shinRight = &shinRight;
    rigPose.shinLeft = &shinLeft;
    rigPose.footRight = &footBoneRight;
    rigPose.footLeft = &footBoneLeft;
    rigPose.upperArmRight = &upperArmRight;
    rigPose.upperArmLeft = &upperArmLeft;
    rigPose.lowerArmRight = &lowerArmRight;
    rigPose.lowerArmLeft = &lowerArmLeft;
    rigPose.legSide = side;
    // Stand the new racer on its feet at once: the colliders follow the posed feet.
    rigPose.pose(animator, 0.0f);
    // The foot colliders were created at the body's origin and are moved to the foot bones here.
    // Calling this before the pose would place them by bones that had not been posed yet.
    anim.syncFootColliders();
    return body;
}

}  // namespace game
