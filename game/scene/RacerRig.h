#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "game/sim/PlayerAnimationV2.h"

namespace game {

/// The racer's procedural pose. Each frame it turns the animator's parameters into a leg
/// cycle: a held leg ("right", "left") lifts and swings forward, a released one comes down
/// and stands, sliding back under the moving body. The feet are placed first (their colliders
/// follow them, so a strike is a real contact with the ground) and the chest collider's frame
/// bends with the set position and the launch; the thighs and shins are then solved to reach
/// the feet. Over that the animation layers draw the athlete: the torso's hunch, drive lean,
/// hurdle dive and the dip at the line, the arms swinging against the legs at the arm floats'
/// speeds (wider in the drive, lead arm forward over a hurdle), the trail leg round, the toes,
/// and a jog once over the line. None of the drawn pose moves a collider, and a scene that is
/// not shown gets only the feet and the chest frame.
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
    /// The racer's animator, whose parameters the pose follows.
    const engine::Animator* animator = nullptr;
    engine::GameObject* pelvis = nullptr;
    engine::GameObject* hips = nullptr;
    /// The chest collider's frame under the root.
    engine::GameObject* chestFrame = nullptr;
    engine::GameObject* spine = nullptr;
    engine::GameObject* neck = nullptr;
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
    engine::GameObject* ankleRight = nullptr;
    engine::GameObject* ankleLeft = nullptr;
    /// Sideways offset of each leg from the body's centre, in world units.
    float legSide = 0.0f;

    Leg right;
    Leg left;
    /// The arms' swing, −1 back to +1 forward; each follows the opposite leg.
    float armRight = 0.0f;
    float armLeft = 0.0f;
    /// 0 while racing, rising to 1 in the jog after the line.
    float jog = 0.0f;

    /// Poses with the animators, once a frame, for the frame's time at the animator's speed.
    int executionOrder() const override { return engine::Animator::kExecutionOrder; }
    void animate() override;
    /// Poses the racer for `deltaTime` seconds of animation.
    void pose(const engine::Animator& animator, float deltaTime);
    /// Puts the feet into the blocks stance at once (race setup and the template).
    void standInBlocks();

  private:
    /// The animator parameters the pose reads, found by name once.
    struct AnimatorIds {
        std::uint32_t layout = 0;
        engine::Animator::ParameterId legSpeed, right, left, upInSet, launch, armFlexR, armExtendR,
            armFlexL, armExtendL;
    };
    /// The layer weights of this frame, by role.
    struct Layers {
        float cruise = 0.0f, set = 0.0f, lean = 0.0f, hurdleTorso = 0.0f;
        float runLegs = 0.0f, driveLegs = 0.0f, hurdleLegs = 0.0f;
        float runArms = 0.0f, driveArms = 0.0f, hurdleArms = 0.0f;
    };

    void advanceLeg(Leg& leg, bool held, float legSpeed, float bodySpeed, float deltaTime) const;
    void placeLeg(const Leg& leg, engine::GameObject* thigh, engine::GameObject* shin,
                  engine::GameObject* foot, float side, float hipHeight, float hurdleLift) const;

    void drawUpperBody(const Layers& layers, float setBend, float dip);
    void drawArms(const engine::Animator& animator, const Layers& layers, float deltaTime);
    void drawLegs(const Layers& layers);
    float dipWeight() const;

    AnimatorIds ids_;
    /// The chest frame's last pitch, in degrees, once it has been given one.
    float chestPitch_ = 0.0f;
    bool chestPitchSet_ = false;
};

}  // namespace game
