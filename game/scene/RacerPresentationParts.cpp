/*
 * Builds the parts of a racer that are seen or heard and hands their pointers to the components
 * that use them. One function hangs the name tag, marker and emitters under the body (the sweat
 * under the head) and stores them in the PlayerAnimationV2 it is given. The other adds a
 * RacerAudio to the body and fills its source slots. The heights from the rig settings are in
 * metres, so they pass through toUnits before they become local positions.
 */
#include "game/scene/RacerPresentationParts.h"

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/core/WorldMeasures.h"
#include "game/scene/RacerRigSettings.h"
#include "game/sim/EnergyMeterController.h"
#include "game/sim/PlayerAnimationV2.h"
#include "game/sim/RacerAudio.h"

namespace game {
namespace {

using measures::toUnits;
namespace rig = rig_settings;

// `at` is a local position in world units, so callers convert metres first. `name` labels the
// object while `effect` picks what it emits: the "Pop" object carries the "Puff" effect.
engine::ParticleSystem& emitter(engine::Scene& scene, engine::GameObject& parent, const char* name,
                                const char* effect, engine::Vec3 at) {
    engine::GameObject& object = scene.createObject(name, &parent);
    object.setLocalPosition(at);
    auto& particles = object.addComponent<engine::ParticleSystem>();
    particles.effect = effect;
    return particles;
}

}  // namespace

void addRacerPresentation(engine::Scene& scene, engine::GameObject& body, engine::GameObject& head,
                          PlayerAnimationV2& anim) {
    engine::GameObject& target = scene.createObject("NametagTarget", &body);
    target.setLocalPosition({0.0f, toUnits(rig::kNametagHeight), 0.0f});
    // The tag trails its target: the racer's step places it in the world each frame.
    engine::GameObject& tag = scene.createObject("Nametag", &body);
    // The text sits on a child of the tag and the background on a child of the text, so moving the
    // tag carries both.
    engine::GameObject& visual = scene.createObject("NametagVisual", &tag);
    auto& text = visual.addComponent<engine::Text>();
    text.fontSize = rig::kNametagFontSize;
    text.alignment = engine::TextAlignment::MiddleCenter;
    text.color = engine::colors::kWhite;
    engine::GameObject& background = scene.createObject("NametagBackground", &visual);
    anim.nametag = &tag;
    anim.nametagText = &text;
    anim.nametagBg = &background;
    anim.nametagTargetPosition = &target;

    engine::GameObject& marker = scene.createObject("Marker", &body);
    marker.setLocalPosition({0.0f, toUnits(rig::kMarkerHeight), 0.0f});
    auto& indicator = marker.addComponent<engine::MeshRenderer>();
    indicator.mesh = "PositionIndicator";
    anim.marker = &marker;
    anim.hudIndicatorRenderer = &indicator;

    anim.dustParticles = &emitter(scene, body, "Dust", "Dust", {0.0f, 0.0f, 0.0f});
    anim.sweatParticles = &emitter(scene, head, "Sweat", "Sweat", {0.0f, 0.0f, 0.0f});
    anim.popParticles =
        &emitter(scene, body, "Pop", "Puff", {0.0f, toUnits(rig::kPuffHeight), 0.0f});
    // One streak for each side, at x = ±(0.20 + 0.1) = ±0.30 m and 1.1 + 0.3 = 1.4 m up.
    for (const float side : {-1.0f, 1.0f}) {
        auto& wind = emitter(
            scene, body, "Wind", "Wind",
            {side * toUnits(rig::kShoulderSide + 0.1f), toUnits(rig::kPuffHeight + 0.3f), 0.0f});
        wind.Play();
        wind.gameObject().setActive(false);
        // The list keeps the objects, not the emitters, so a streak can be switched through its
        // object's active state.
        anim.windParticles.push_back(&wind.gameObject());
    }
    // The meter shares the emitter made above. This link needs `emc` to be assigned before the
    // call; with a null one only `anim` holds the sweat.
    if (anim.emc != nullptr) {
        anim.emc->sweatParticles = anim.sweatParticles;
    }
}

RacerAudio& addRacerAudio(engine::Scene& scene, engine::GameObject& body) {
    auto& audio = body.addComponent<RacerAudio>();
    // Each row pairs the address of a RacerAudio slot with its clip, so the loop can write the new
    // source back into the component. A slot without a row is not filled here.
    const std::pair<engine::AudioSource**, const char*> sources[] = {
        {&audio.as_startingGun, "gun"},
        {&audio.as_blockRattle, "block_rattle"},
        {&audio.as_blockExit, "block_exit"},
        {&audio.as_footfall, "footfall"},
        {&audio.as_wind, "wind"},
        {&audio.as_breathing, "breathing"}};
    for (const auto& [slot, clip] : sources) {
        auto& source = scene.createObject(std::string("Audio ") + clip, &body)
                           .addComponent<engine::AudioSource>();
        source.clip = clip;
        source.spatial = true;
        *slot = &source;
    }
    return audio;
}

}  // namespace game
