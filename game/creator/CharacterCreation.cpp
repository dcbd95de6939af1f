/*
 * Assembles the character creator for one session: it makes a posing racer and its platform, links
 * them into a ColorPicker, has the layout code build the widgets, then hands the result to the
 * session. The order matters, because each step uses objects or links made by the one before it.
 * The picker, the animation and the flag chooser hold plain pointers to scene objects, so those
 * objects must outlive them.
 */
#include "game/creator/CharacterCreation.h"

#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/WorldMeasures.h"
#include "game/creator/Appearance.h"
#include "game/creator/ColorPicker.h"
#include "game/creator/CreatorLayout.h"
#include "game/creator/FlagChooserWindowController.h"
#include "game/flow/GlobalController.h"
#include "game/scene/RacerRig.h"
#include "game/scene/RacerRigSettings.h"
#include "game/scene/RacerTemplate.h"
#include "game/sim/PlayerAnimationV2.h"

namespace game {
namespace {

/// The preview racer's tag: neither a player nor a bot nor a ghost, so no race finds it.
constexpr const char* kPreviewTag = "Preview";

// A negative index means that the layer is not registered yet, so it is added on first use and
// found again by later sessions.
int previewLayer() {
    const int layer = engine::Layers::nameToLayer(PlayerAttributes::PREVIEW_RACER_LAYER);
    return layer >= 0 ? layer : engine::Layers::add(PlayerAttributes::PREVIEW_RACER_LAYER);
}

/// A racer from the template that only poses: no physics, no running model, standing upright.
engine::GameObject& makePreviewRacer(RaceSession& session, engine::Vec3 at) {
    engine::Scene& scene = session.scene();
    engine::GameObject& racer = makeRacerFromTemplate(scene, "PreviewRacer", kPreviewTag);
    racer.setLayer(previewLayer());
    // The racer's own parts share one layer, so switching off collisions within it keeps them from
    // pushing each other.
    scene.physics().setLayersCollide(racer.layer(), racer.layer(), false);
    racer.getComponent<engine::RigidBody>()->setKinematic(true);
    // The rig reads the running model's mode and weights: running, at rest, upright.
    auto* anim = racer.getComponent<PlayerAnimationV2>();
    // These values stay as set, because the loop below disables this component along with the rest
    // of the running model.
    anim->mode = PlayerAnimationV2::Run;
    anim->runWeight = 1.0f;
    for (engine::Component* c : racer.getComponentsInChildren<engine::Component>()) {
        c->gameObject().setLayer(racer.layer());
        // This is a list of what stays on, so a component newly added to the racer template is
        // switched off here until it is named.
        const bool kept = dynamic_cast<engine::Animator*>(c) != nullptr ||
                          dynamic_cast<RacerRig*>(c) != nullptr ||
                          dynamic_cast<PlayerAttributes*>(c) != nullptr ||
                          dynamic_cast<engine::RigidBody*>(c) != nullptr ||
                          dynamic_cast<engine::MeshRenderer*>(c) != nullptr;
        if (!kept) {
            c->setEnabled(false);
        }
    }
    racer.setPosition(at);
    return racer;
}

}  // namespace

CharacterCreation installCharacterCreation(RaceSession& session) {
    // Comes first so that the clothing catalogue is in place before the preview racer is dressed
    // below.
    installAppearance();
    engine::Scene& scene = session.scene();
    GlobalController& gc = session.gc();
    // Halfway between the centres of bends 1 and 2.
    const engine::Vec3 stage = (Stadium::bendCentre(1) + Stadium::bendCentre(2)) * 0.5f;

    engine::GameObject& racer = makePreviewRacer(session, stage);
    auto& att = *racer.getComponent<PlayerAttributes>();
    att.setBodyProportions(PlayerAttributes::DEFAULT, -1);
    att.setStats(PlayerAttributes::DEFAULT, -1);
    att.flagNumber = FlagChooserWindowController::defaultFlagNumber;
    att.setClothing(PlayerAttributes::DEFAULT, -1);

    engine::GameObject& platform = scene.createObject(creator_names::PREVIEW_PLATFORM);
    platform.setPosition(stage);
    platform.addComponent<engine::MeshRenderer>().mesh = "Platform";

    // Added after makePreviewRacer has run its disabling loop, which would otherwise switch this
    // component off too.
    auto& pa = racer.addComponent<PreviewRacerAnimation>();
    pa.animator = racer.getComponent<engine::Animator>();
    pa.bodyT = &racer;
    pa.footT = att.footRight;
    pa.platformT = &platform;
    pa.visibleLoc = stage;
    pa.invisibleLoc = stage + engine::Vec3{0.0f, -100.0f, 0.0f};

    auto& picker = scene.createObject("ColorPicker").addComponent<ColorPicker>();
    picker.previewRacer = &racer;
    picker.att = &att;
    picker.previewRacerBody = &racer;
    picker.previewRacerSurfacePlatformT = &platform;
    picker.pa = &pa;
    picker.footT = att.footRight;
    // The read-out measures to the crown: the head bone is at the base of the skull.
    engine::GameObject& crown = scene.createObject("Crown", att.head);
    // As a child of the head bone the crown follows the pose and the body proportions, so the
    // height read-out needs no correction of its own.
    crown.setLocalPosition({0.0f, measures::toUnits(rig_settings::kCrownAboveHead), 0.0f});
    picker.headT = &crown;
    // Sets the picker's remaining links: palettes, popup, stat bars and texts. The stat bar
    // routine uses its two images without a null check, so this must happen before the screen is
    // shown.
    buildCreatorScreen(scene, gc, picker, *gc.screens.CharacterCreatorScreen);

    auto& flags = scene.createObject("FlagChooserWindowController")
                      .addComponent<FlagChooserWindowController>();
    flags.store = &session.store();
    flags.flagChooserButtonText = gc.screens.nameWindow.flagChooserButtonText;
    buildFlagChooserWindow(scene, flags, *gc.screens.canvas, *gc.screens.nameInputWindow);

    // Comes last, when the picker and the flag chooser have all their links.
    session.installCharacterCreation(picker, flags, racer);
    return {&picker, &flags, &racer};
}

}  // namespace game
