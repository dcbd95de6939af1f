/*
 * Builds the world box as centre, rotation and half extents; the absolute value keeps the extents
 * positive under a mirrored scale.
 */
#include "game/sim/ProbeTarget.h"

#include "engine/scene/GameObject.h"

namespace game {

engine::OrientedBox ProbeTarget::worldBox() const {
    const engine::GameObject& object = gameObject();
    return {object.transformPoint(center), object.rotation(),
            glm::abs(size * object.lossyScale()) * 0.5f};
}

}  // namespace game
