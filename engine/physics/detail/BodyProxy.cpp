#include "engine/physics/detail/BodyProxy.h"

#include <algorithm>

#include "engine/physics/detail/ColliderProxy.h"

namespace engine::detail {
namespace {

// A body without colliders still needs an inertia to turn: that of a solid sphere half a
// world unit across, per unit of mass.
constexpr float kInertiaPerMassWithoutColliders = 0.4f * 0.25f * 0.25f;

btVector3 unlockedAxes(const AxisLocks& locks) {
    return {locks.x ? 0.0f : 1.0f, locks.y ? 0.0f : 1.0f, locks.z ? 0.0f : 1.0f};
}

float dragFactor(float drag, float seconds) {
    return std::max(0.0f, 1.0f - drag * seconds);
}

void updateMassProperties(BodyProxy& proxy) {
    btRigidBody& rigid = *proxy.rigid;
    if (proxy.applied.isKinematic || proxy.selfDriven()) {
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        // setMassProps marks a massless body static; a kinematic one must stay among
        // Bullet's moving bodies, or its velocity is never taken from its motion.
        rigid.setCollisionFlags((rigid.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        if (proxy.compound->getNumChildShapes() > 0) {
            proxy.compound->calculateLocalInertia(proxy.applied.mass, inertia);
        } else {
            const float i = proxy.applied.mass * kInertiaPerMassWithoutColliders;
            inertia.setValue(i, i, i);
        }
        rigid.setCollisionFlags(rigid.getCollisionFlags() &
                                ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setMassProps(proxy.applied.mass, inertia);
    }
    rigid.updateInertiaTensor();
}

}  // namespace

// A body has a handful of colliders: walking them beats keeping a tree of their bounds up to
// date every time one of them moves.
BodyProxy::BodyProxy(RigidBody& owned, std::uint64_t proxyId)
    : body(&owned), id(proxyId), compound(std::make_unique<btCompoundShape>(false)) {
    btRigidBody::btRigidBodyConstructionInfo info(applied.mass, nullptr, compound.get());
    rigid = std::make_unique<btRigidBody>(info);
    rigid->setUserPointer(this);
    rigid->setUserIndex(static_cast<int>(ObjectKind::Body));
    rigid->setCollisionFlags(rigid->getCollisionFlags() |
                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // Otherwise every change of the world around a body (its moving child colliders, a
    // static collider moved by code) would have to wake the bodies it concerns.
    rigid->forceActivationState(DISABLE_DEACTIVATION);
    // Bullet's own gyroscopic term bypasses the angular factor, so frozen rotation axes
    // would drift; gravity is applied in prepareStep.
    rigid->setFlags(BT_DISABLE_WORLD_GRAVITY);
    rigid->setGravity(btVector3(0, 0, 0));
    updateMassProperties(*this);
}

BodyProxy::~BodyProxy() = default;

void BodyProxy::rebuildCompound() {
    while (compound->getNumChildShapes() > 0) {
        compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
    }
    for (const ColliderProxy* child : children) {
        compound->addChildShape(child->relative, child->shape.get());
    }
    updateMassProperties(*this);
}

bool BodyProxy::applySettings() {
    const RigidBody::Settings& wanted = body->settings();
    if (settingsApplied && wanted == applied) {
        return false;
    }
    const bool kinematicChanged = settingsApplied && wanted.isKinematic != applied.isKinematic;
    // Whether the body meets ground planes itself depends on how it may turn.
    const bool pairsChanged =
        kinematicChanged ||
        (settingsApplied && (!(wanted.freezeRotation == applied.freezeRotation) ||
                             wanted.selfDriven != applied.selfDriven));
    applied = wanted;
    settingsApplied = true;
    updateMassProperties(*this);
    if (kinematicChanged && applied.isKinematic) {
        // From now on the velocity comes from the motion code gives the object.
        rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
    }
    // Bullet puts a body to sleep once it has rested for its deactivation time.
    rigid->forceActivationState(applied.canSleep && !selfDriven() ? ACTIVE_TAG
                                                                  : DISABLE_DEACTIVATION);
    rigid->setDeactivationTime(0.0f);
    rigid->setLinearFactor(unlockedAxes(applied.freezePosition));
    rigid->setAngularFactor(unlockedAxes(applied.freezeRotation));
    return pairsChanged;
}

void BodyProxy::advance(float seconds) {
    btTransform pose = rigid->getWorldTransform();
    pose.setOrigin(pose.getOrigin() + rigid->getLinearVelocity() * seconds);
    rigid->setWorldTransform(pose);
    rigid->setInterpolationWorldTransform(pose);
}

void BodyProxy::wake() {
    if (applied.canSleep) {
        rigid->activate(true);
    }
    if (parked) {
        unparkRequested = true;
    }
}

void BodyProxy::teleport(const btTransform& pose) {
    wake();
    rigid->setWorldTransform(pose);
    rigid->setInterpolationWorldTransform(pose);
    rigid->updateInertiaTensor();
}

void BodyProxy::prepareStep(float seconds, const btVector3& gravity) {
    if (asleep()) {
        if (!hasPending ||
            (pendingAcceleration.isZero() && pendingVelocityChange.isZero() &&
             pendingAngularAcceleration.isZero() && pendingAngularVelocityChange.isZero())) {
            velocityIntoStep = rigid->getLinearVelocity();
            return;
        }
        wake();
    }
    btVector3 acceleration = pendingAcceleration;
    if (applied.useGravity) {
        acceleration += gravity;
    }
    btVector3 velocity =
        (rigid->getLinearVelocity() + acceleration * seconds + pendingVelocityChange) *
        dragFactor(applied.drag, seconds);
    btVector3 spin = (rigid->getAngularVelocity() + pendingAngularAcceleration * seconds +
                      pendingAngularVelocityChange) *
                     dragFactor(applied.angularDrag, seconds);
    // Also holds a velocity that code set on a frozen axis.
    velocity *= rigid->getLinearFactor();
    spin *= rigid->getAngularFactor();
    rigid->setLinearVelocity(velocity);
    rigid->setAngularVelocity(spin);
    velocityIntoStep = velocity;
}

void BodyProxy::clearPending() {
    if (!hasPending) {
        return;
    }
    hasPending = false;
    pendingAcceleration.setZero();
    pendingVelocityChange.setZero();
    pendingAngularAcceleration.setZero();
    pendingAngularVelocityChange.setZero();
}

}  // namespace engine::detail
