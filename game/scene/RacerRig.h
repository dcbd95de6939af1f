#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "game/sim/PlayerAnimationV2.h"

namespace game {

/// The racer's procedural pose. Each frame it turns the animator's parameters into a leg
/// cycle: a held leg ("right", "left") lifts and swings forward, a released one comes down
/// and stands, sliding back under the moving body. The feet are placed first (their colliders
/// follow them, so a strike is a real contact with the ground); the thighs and shins are then
/// solved to reach them, and the arms swing against the legs. The set position, the launch and
/// the lean bend the upper body.
class RacerRig : public engine::Component {
  public:
    /// The state of one leg's cycle.
    struct Leg {
        /// 0 on the ground, 1 at the top of the lift.
        float lift = 0.0f;
        /// −1 fully back, +1 fully forward.
        float reach = 0.0f;
    };

    PlayerAnimationV2* anim = nullptr;
    engine::GameObject* pelvis = nullptr;
    engine::GameObject* hips = nullptr;
    engine::GameObject* thighRight = nullptr;
    engine::GameObject* thighLeft = nullptr;
    engine::GameObject* shinRight = nullptr;
    engine::GameObject* shinLeft = nullptr;
    engine::GameObject* footRight = nullptr;
    engine::GameObject* footLeft = nullptr;
    engine::GameObject* upperArmRight = nullptr;
    engine::GameObject* upperArmLeft = nullptr;
    engine::GameObject* lowerArmRight = nullptr;
    engine::GameObject* lowerArmLeft = nullptr;
    /// Sideways offset of each leg from the body's centre, in world units.
    float legSide = 0.0f;

    Leg right;
    Leg left;

    /// Poses the racer for `deltaTime` seconds of animation.
    void pose(const engine::Animator& animator, float deltaTime);
    /// Puts the feet into the blocks stance at once (race setup and the template).
    void standInBlocks();

  private:
    /// The animator parameters the pose reads, found by name once.
    struct AnimatorIds {
        std::uint32_t layout = 0;
        engine::Animator::ParameterId legSpeed, right, left, upInSet, launch;
    };

    void advanceLeg(Leg& leg, bool held, float legSpeed, float bodySpeed, float deltaTime) const;
    void placeLeg(const Leg& leg, engine::GameObject* thigh, engine::GameObject* shin,
                  engine::GameObject* foot, float side, float hipHeight, float hurdleLift) const;

    AnimatorIds ids_;
};

}  // namespace game
