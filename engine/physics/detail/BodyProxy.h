#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/RigidBody.h"

namespace engine::detail {

struct ColliderProxy;

/// The Bullet side of one RigidBody: a rigid body over a compound of its solid colliders.
/// Owned by the world, created when the body awakes and destroyed with it.
///
/// Gravity, forces and drag are applied here, as velocity changes before each step, rather
/// than by Bullet: that keeps the whole per-step formula in one place (see prepareStep).
struct BodyProxy {
    BodyProxy(RigidBody& body, std::uint64_t id);
    ~BodyProxy();
    BodyProxy(const BodyProxy&) = delete;
    BodyProxy& operator=(const BodyProxy&) = delete;

    /// Refills the compound from `children` (their shapes and `relative` transforms) and
    /// recomputes the mass properties.
    void rebuildCompound();
    /// Brings Bullet's body up to date with `body->settings()`. Returns whether the body's
    /// collision pairs must be filtered again (the kinematic switch or the frozen rotation
    /// changed).
    bool applySettings();
    /// Puts the body at `pose` with no motion in between; the velocity stays.
    void teleport(const btTransform& pose);
    /// The velocity change of one step before Bullet's contacts, gravity `gravity` included:
    /// v ← (v + Σ accelerations × dt + Σ velocity changes) × max(0, 1 − drag × dt), then the
    /// frozen axes are zeroed; the same for the angular velocity with the angular drag.
    void prepareStep(float seconds, const btVector3& gravity);
    /// A sleeping body takes part in the simulation again (a parked one once the world takes
    /// it back, before the next step).
    void wake();
    /// Asleep: not simulated, its velocity zero (forces and velocities set wake it first).
    bool asleep() const { return !rigid->isActive(); }
    /// Forgets the gathered forces (after each step, whether or not the body took part).
    void clearPending();
    /// Moved by the simulation (forces, gravity, drag), not only by code.
    bool isDynamic() const { return !applied.isKinematic; }
    /// Dynamic, but integrated here rather than by Bullet, to which it is a kinematic body
    /// (see RigidBody::setSelfDriven).
    bool selfDriven() const { return applied.selfDriven && !applied.isKinematic; }
    /// Advances a self-driven body by its velocity over the step, as Bullet advances a
    /// dynamic one (its rotation stays as it is).
    void advance(float seconds);

    RigidBody* body;
    const std::uint64_t id;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    /// Compound child i is children[i].
    std::vector<ColliderProxy*> children;
    /// The solid colliders that belong to the body as of this sync, in creation order;
    /// gathered again only when `childrenChanged`.
    std::vector<ColliderProxy*> gathered;
    /// A collider joined or left the body, or changed its shape, since the last sync.
    bool childrenChanged = true;
    /// A child moved (or changed its centre) since the last sync.
    bool childMoved = false;
    /// A child lies below the body's object (not on it), so it is checked at every sync.
    bool deepChildren = false;
    /// The object's change count as the last sync (or the simulation's write-back) left it.
    bool seen = false;
    bool seenActive = false;
    /// In the world's list of what the next sync looks at.
    bool dirty = false;
    std::uint32_t seenObjectChanges = 0;
    /// The settings Bullet's body has now.
    RigidBody::Settings applied;
    bool settingsApplied = false;
    /// In Bullet's world.
    bool inWorld = false;
    /// Asleep and taken out of Bullet's world, so that Bullet spends nothing on it until it
    /// wakes (see WorldImpl::parkSleepers); its bounds are kept for waking it.
    bool parked = false;
    bool unparkRequested = false;
    /// Its leaf among the parked bodies' bounds, and the layers its colliders lie on.
    btDbvtNode* parkedLeaf = nullptr;
    std::uint32_t parkedLayers = 0;
    /// The body's collision pairs must be filtered again (a child's layer, an ignored pair).
    bool refilter = false;
    /// Code asked for the body to sleep; done at the next sync.
    bool sleepRequested = false;
    /// The object's pose as the simulation last left it; a difference means code moved it.
    Vec3 knownPosition{0.0f};
    Quat knownRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The linear velocity the body went into the last step with.
    btVector3 velocityIntoStep{0, 0, 0};

    // Gathered by addForce / addTorque until the next step, already divided by the mass or
    // the inertia. Angular values in radians.
    btVector3 pendingAcceleration{0, 0, 0};
    btVector3 pendingVelocityChange{0, 0, 0};
    btVector3 pendingAngularAcceleration{0, 0, 0};
    btVector3 pendingAngularVelocityChange{0, 0, 0};
    /// Something was added to them since they were last cleared (they may still add up to
    /// zero); without it they are zero, and a resting prop need not look at them.
    bool hasPending = false;
};

}  // namespace engine::detail
