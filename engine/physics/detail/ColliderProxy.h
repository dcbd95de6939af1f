#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"

namespace engine {
class GameObject;
}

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
    /// The collider's world transform: its object's, moved to the shape's centre.
    btTransform worldPose() const;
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
    /// Some pair of this collider has been ignored at some time: only then is the list of
    /// ignored pairs looked in.
    bool ignoresSome = false;
    /// A ground plane (see GroundContacts): solid, static, square to the world axes.
    bool groundPlane = false;
    /// A Child's transform in its body's frame.
    btTransform relative = btTransform::getIdentity();
    /// The collider's centre when its pose (or relative transform) was last worked out.
    Vec3 center{0.0f};

    // What the last sync saw, so that the next one passes over a collider of which nothing
    // changed (see WorldImpl::sync).
    bool seen = false;
    /// In the world's list of what the next sync looks at.
    bool dirty = false;
    std::uint32_t seenObjectChanges = 0;
    std::uint32_t seenObjectStructure = 0;
    std::uint32_t seenColliderChanges = 0;
    bool seenEnabled = false;
    /// The nearest body on the object or an ancestor, found again when bodies or parents
    /// change (`bodyFoundAt` is the world's structure stamp then).
    RigidBody* body = nullptr;
    std::uint64_t bodyFoundAt = 0;
    /// The object moved or its centre changed since the body last placed it (Child only).
    bool moved = true;
    /// A Child's objects from its own up to its body's object (exclusive), with their local
    /// change counts when `relative` was worked out.
    struct Link {
        const GameObject* object;
        std::uint32_t localChanges;
    };
    std::vector<Link> chain;
    /// The body object's scale when `relative` was worked out.
    Vec3 bodyScale{1.0f};

    /// The collider's transform in its body's frame, from the local transforms between them
    /// (never through the world, so that it does not change as the body moves). Refreshes the
    /// chain's counts.
    btTransform relativeToBody(const GameObject& bodyObject);
    /// Whether anything between the body's object and the collider changed since
    /// relativeToBody.
    bool chainChanged(const GameObject& bodyObject) const;
};

}  // namespace engine::detail
