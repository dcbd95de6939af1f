/*
 * Copies a racer's inputs, speed and position for one tick into preallocated paths, rounding the
 * motion values to two decimals on the way.
 */
#include "game/sim/TimerController.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "game/sim/PlayerAnimationV2.h"

namespace game {

float TimerController::RoundDecimal2Places(float value) {
    // nearbyint follows the rounding mode, which the program leaves at its default:
    // to nearest, ties to even.
    return std::nearbyint(value * 100.0f) / 100.0f;
}

void TimerController::recordInput(int tick) {
    if (attributes == nullptr || animation == nullptr || animation->rb == nullptr || tick < 0) {
        return;
    }
    PlayerAttributes& a = *attributes;
    const auto at = static_cast<std::size_t>(tick);
    // All seven paths are checked before the first write, so a tick is recorded whole or not at
    // all; an unset or short path stops it.
    for (const auto* path : {&a.rightInputPath, &a.leftInputPath, &a.hurdleInputPath}) {
        if (!*path || at >= (*path)->size()) {
            return;
        }
    }
    for (const auto* path : {&a.velMagPath, &a.velPathY, &a.posPathY, &a.posPathZ}) {
        if (!*path || at >= (*path)->size()) {
            return;
        }
    }
    (*a.rightInputPath)[at] = animation->rightInput ? 1 : 0;
    (*a.leftInputPath)[at] = animation->leftInput ? 1 : 0;
    (*a.hurdleInputPath)[at] = animation->hurdleInput ? 1 : 0;
    // The velocity comes from the physics body, the position from this component's own object.
    const engine::Vec3 v = animation->rb->velocity();
    const engine::Vec3 p = gameObject().position();
    (*a.velMagPath)[at] = RoundDecimal2Places(std::sqrt(v.x * v.x + v.z * v.z));
    (*a.velPathY)[at] = RoundDecimal2Places(v.y);
    (*a.posPathY)[at] = RoundDecimal2Places(p.y);
    (*a.posPathZ)[at] = RoundDecimal2Places(p.z);
}

}  // namespace game
