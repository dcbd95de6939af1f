#pragma once

#include <cstdint>
#include <optional>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine::detail {

/// A ray, already checked: `direction` is a unit vector and `length` is finite and above 0.
struct RayQuery {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    float length = 0.0f;
    std::uint32_t layerMask = Layers::kAllLayers;
    bool includeTriggers = false;
};

/// The nearest collider along the ray in a world whose broadphase is up to date.
std::optional<RaycastHit> castRay(const btCollisionWorld& world, const RayQuery& query);

}  // namespace engine::detail
