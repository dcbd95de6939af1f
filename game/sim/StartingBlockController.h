#pragma once

#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"

namespace game {

class PlayerAnimationV2;

/// A starting block: its pedals follow the racer's feet while it settles, and the launch
/// kicks it away, flying up and back with a spin.
class StartingBlockController : public engine::Component {
  public:
    engine::RigidBody* rb = nullptr;
    engine::GameObject* rightPedal = nullptr;
    engine::GameObject* leftPedal = nullptr;
    /// The lane the block stands in; with the kick count it seeds the spin, so a race's
    /// blocks never draw from the generator the races of a process share.
    int lane = 0;
    /// Times the block was kicked (its sparks play each time).
    int kicks = 0;

    /// Moves each pedal to the (x, z) of the racer's foot bone on its side, keeping its height.
    void adjustPedals(const PlayerAnimationV2& anim);
    /// Kicks the block away: up and back, spinning about an axis of its own frame drawn from
    /// its lane and kick count.
    void addLaunchForce();
};

}  // namespace game
