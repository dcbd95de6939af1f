#include "game/flow/SetupPreview.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/WorldMeasures.h"
#include "game/scene/RacerRig.h"
#include "game/scene/Stadium.h"
#include "game/sim/PlayerAnimationV2.h"

namespace game {
namespace {

/// Metres beyond lane 8's centre, and along the home straight before the finish.
constexpr float kBesideLane8 = 2.2f;
constexpr float kBeforeFinish = 30.0f;

/// Whether a component keeps running on the preview racer: its record, its pose and its body
/// (made kinematic) do; the running model, the recorder, the feet and the extra forces do
/// not.
bool keeps(const engine::Component& component) {
    return dynamic_cast<const PlayerAttributes*>(&component) != nullptr ||
           dynamic_cast<const engine::Animator*>(&component) != nullptr ||
           dynamic_cast<const RacerRig*>(&component) != nullptr ||
           dynamic_cast<const engine::RigidBody*>(&component) != nullptr;
}

void switchOffSimulation(engine::GameObject& object) {
    for (const auto& component : object.components()) {
        if (!keeps(*component)) {
            component->setEnabled(false);
        }
    }
    for (engine::GameObject* child : object.children()) {
        switchOffSimulation(*child);
    }
}

}  // namespace

engine::Vec3 previewRacerSpot() {
    return {Stadium::laneCentreX(8) + measures::toUnits(kBesideLane8), 0.0f,
            -measures::toUnits(kBeforeFinish)};
}

engine::Vec3 previewRacerFacing() {
    return {-1.0f, 0.0f, 0.0f};
}

engine::GameObject& makePreviewRacer(
    engine::Scene& scene,
    const std::function<engine::GameObject&(engine::Scene&, const std::string&,
                                            const std::string&)>& factory) {
    engine::GameObject& racer = factory(scene, "PreviewRacer", "Untagged");
    auto& body = *racer.getComponent<engine::RigidBody>();
    body.setKinematic(true);
    body.setUseGravity(false);
    switchOffSimulation(racer);
    // Upright and still: the pose of a runner standing.
    auto& anim = *racer.getComponent<PlayerAnimationV2>();
    anim.mode = PlayerAnimationV2::Run;
    anim.runWeight = 1.0f;
    racer.setPosition(previewRacerSpot());
    const engine::Vec3 facing = previewRacerFacing();
    racer.setRotation(engine::angleAxis(glm::degrees(std::atan2(facing.x, facing.z)), engine::kUp));
    racer.setActive(false);
    return racer;
}

}  // namespace game
