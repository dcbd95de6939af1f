#pragma once

#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/SceneReader.h"

namespace engine::detail {

struct BodyProxy;
class CollisionFilter;

/// How a collider takes part in the world right now.
enum class ColliderRole {
    /// Not in the world: disabled, inactive or destroyed.
    None,
    /// A solid collider without a body: its own static object.
    Static,
    /// A trigger volume: its own object without contact response, following its object.
    Trigger,
    /// A solid collider of a body: a child of the body's compound shape.
    Child,
};

/// Marks what a Bullet collision object's user pointer holds.
enum class ObjectKind : int { Collider = 1, Body = 2 };

/// The Bullet side of one Collider. Owned by the world, created when the collider awakes and
/// destroyed with it. The shape's user pointer is this proxy, so Bullet callbacks that only
/// see shapes (compound children) can find the collider.
struct ColliderProxy {
    ColliderProxy(Collider& collider, std::uint64_t id, const CollisionFilter& filter);
    ~ColliderProxy();
    ColliderProxy(const ColliderProxy&) = delete;
    ColliderProxy& operator=(const ColliderProxy&) = delete;

    /// Rebuilds the Bullet shape when the scaled shape differs from the current one. Returns
    /// the replaced shape (for the caller to free once no compound refers to it), if any.
    std::unique_ptr<btCollisionShape> updateShape(const ScaledShape& wanted);
    /// The collider's world transform: its object's (`object`), moved to the shape's centre.
    btTransform worldPose(const ObjectState& object) const;
    bool isTrigger() const { return role == ColliderRole::Trigger; }
    /// Static and Trigger colliders are Bullet objects of their own.
    bool hasOwnObject() const {
        return role == ColliderRole::Static || role == ColliderRole::Trigger;
    }

    Collider* collider;
    const std::uint64_t id;
    const CollisionFilter* filter;
    std::unique_ptr<btCollisionShape> shape;
    ScaledShape scaled;
    /// The object of a Static or Trigger collider (kept, out of the world, otherwise).
    std::unique_ptr<btCollisionObject> object;
    ColliderRole role = ColliderRole::None;
    /// The body a Child or Trigger collider moves with; null for static ones.
    BodyProxy* owner = nullptr;
    /// The layer the filter uses (the object's, or 0 when that is out of range), and the
    /// object's layer as last seen.
    int layer = 0;
    int objectLayer = 0;
    /// The collider's collision pairs must be filtered again (an ignored pair changed).
    bool refilter = false;
    /// A ground plane (see GroundContacts): solid, static, square to the world axes.
    bool groundPlane = false;
    /// A Child's transform in its body's frame.
    btTransform relative = btTransform::getIdentity();
    /// The collider's centre when its pose (or relative transform) was last worked out.
    Vec3 center{0.0f};
};

}  // namespace engine::detail
