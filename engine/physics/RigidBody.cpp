/*
 * Takes what code asks of a body and leaves it where the physics step finds it. Settings are
 * stored in settings_ and the world is told, so that BodyProxy::applySettings can copy them to
 * Bullet's body later. Velocities are written to Bullet's body at once, while forces and torques
 * add up in the proxy until prepareStep turns them into a velocity change. Velocities, forces and
 * sleep requests do nothing before awake has set proxy_, but settings made earlier are kept.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BodyProxy.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

[[gnu::noinline]] void refuseVector(const RigidBody& body, const char* what) {
    log(std::string("ERROR: ") + what + " of \"" + body.gameObject().name +
        "\" ignored: not a finite vector");
}

// Checked on every force a racer adds: the logging stays out of line.
bool acceptable(const RigidBody& body, const char* what, const Vec3& v) {
    if (isFinite(v)) {
        return true;
    }
    refuseVector(body, what);
    return false;
}

// `inclusive` decides whether the minimum itself passes: with a minimum of 0, a drag of 0 is
// accepted and a mass of 0 is refused, which keeps the divisions by mass in addForce valid.
bool acceptable(const RigidBody& body, const char* what, float value, float minimum,
                bool inclusive) {
    if (std::isfinite(value) && (inclusive ? value >= minimum : value > minimum)) {
        return true;
    }
    log(std::string("ERROR: ") + what + " of \"" + body.gameObject().name +
        "\" ignored: " + std::to_string(value));
    return false;
}

}  // namespace

RigidBody::~RigidBody() {
    // A body that never awoke has no proxy to remove.
    if (world_ != nullptr && proxy_ != nullptr) {
        world_->impl().removeBody(*proxy_);
    }
}

void RigidBody::awake() {
    world_ = &scene().physics();
    proxy_ = &world_->impl().addBody(*this);
}

void RigidBody::settingsChanged() {
    // Nothing is lost without a proxy: a new one starts with settingsApplied false, so its first
    // applySettings takes over all of settings_.
    if (proxy_ != nullptr) {
        world_->impl().noteBodyChanged(*proxy_);
    }
}

void RigidBody::setMass(float mass) {
    if (acceptable(*this, "mass", mass, 0.0f, false)) {
        settings_.mass = mass;
        settingsChanged();
    }
}

void RigidBody::setDrag(float drag) {
    if (acceptable(*this, "drag", drag, 0.0f, true)) {
        settings_.drag = drag;
        settingsChanged();
    }
}

void RigidBody::setAngularDrag(float angularDrag) {
    if (acceptable(*this, "angular drag", angularDrag, 0.0f, true)) {
        settings_.angularDrag = angularDrag;
        settingsChanged();
    }
}

Vec3 RigidBody::velocity() const {
    return proxy_ != nullptr ? detail::toVec3(proxy_->rigid->getLinearVelocity()) : Vec3(0.0f);
}

bool RigidBody::isSleeping() const {
    // A parked body is out of Bullet's world yet still asleep, so inWorld alone would miss it. A
    // body that is neither in the world nor parked does not count as sleeping.
    return proxy_ != nullptr && (proxy_->inWorld || proxy_->parked) && !proxy_->rigid->isActive();
}

void RigidBody::sleep() {
    if (proxy_ != nullptr && settings_.canSleep) {
        // Only a request, carried out at the next sync, so isSleeping need not be true right after
        // this call.
        proxy_->sleepRequested = true;
        world_->impl().noteBodyChanged(*proxy_);
    }
}

void RigidBody::setVelocity(const Vec3& velocity) {
    if (proxy_ != nullptr && acceptable(*this, "velocity", velocity)) {
        const btVector3 wanted = detail::toBullet(velocity);
        // Writing the velocity the body already has must not wake it, so code may set zero on a
        // resting prop again and again.
        if (!(wanted == proxy_->rigid->getLinearVelocity())) {
            proxy_->wake();
        }
        proxy_->rigid->setLinearVelocity(wanted);
    }
}

Vec3 RigidBody::angularVelocity() const {
    return proxy_ != nullptr ? glm::degrees(detail::toVec3(proxy_->rigid->getAngularVelocity()))
                             : Vec3(0.0f);
}

void RigidBody::setAngularVelocity(const Vec3& degreesPerSecond) {
    if (proxy_ != nullptr && acceptable(*this, "angular velocity", degreesPerSecond)) {
        // Bullet works in radians: 180 degrees per second is stored as about 3.14.
        const btVector3 wanted = detail::toBullet(glm::radians(degreesPerSecond));
        if (!(wanted == proxy_->rigid->getAngularVelocity())) {
            proxy_->wake();
        }
        proxy_->rigid->setAngularVelocity(wanted);
    }
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    if (proxy_ == nullptr || !acceptable(*this, "force", force)) {
        return;
    }
    const btVector3 f = detail::toBullet(force);
    // Must go with every addition to the sums: without it clearPending returns early and the force
    // would act again in later steps.
    proxy_->hasPending = true;
    switch (mode) {
        case ForceMode::Force:
            // A force of 10 on a mass of 2 adds 5 here, which prepareStep multiplies by the step's
            // seconds; as an impulse the same 10 changes the velocity by 5 whatever the step
            // length.
            proxy_->pendingAcceleration += f / settings_.mass;
            break;
        case ForceMode::Acceleration:
            proxy_->pendingAcceleration += f;
            break;
        case ForceMode::Impulse:
            proxy_->pendingVelocityChange += f / settings_.mass;
            break;
        case ForceMode::VelocityChange:
            proxy_->pendingVelocityChange += f;
            break;
    }
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    if (proxy_ == nullptr || !acceptable(*this, "torque", torque)) {
        return;
    }
    // Taken for the body's present orientation. While updateMassProperties has given Bullet's body
    // a mass of 0 (kinematic or self-driven), this is zero, and Force and Impulse torques add
    // nothing.
    const btMatrix3x3& inverseInertia = proxy_->rigid->getInvInertiaTensorWorld();
    proxy_->hasPending = true;
    switch (mode) {
        case ForceMode::Force:
            // The product is already in radians, so only the two modes that bypass the inertia
            // convert from degrees.
            proxy_->pendingAngularAcceleration += inverseInertia * detail::toBullet(torque);
            break;
        case ForceMode::Acceleration:
            proxy_->pendingAngularAcceleration += detail::toBullet(glm::radians(torque));
            break;
        case ForceMode::Impulse:
            proxy_->pendingAngularVelocityChange += inverseInertia * detail::toBullet(torque);
            break;
        case ForceMode::VelocityChange:
            proxy_->pendingAngularVelocityChange += detail::toBullet(glm::radians(torque));
            break;
    }
}

Vec3 RigidBody::position() const {
    return gameObject().position();
}

void RigidBody::setPosition(const Vec3& position) {
    gameObject().setPosition(position);
}

Quat RigidBody::rotation() const {
    return gameObject().rotation();
}

void RigidBody::setRotation(const Quat& rotation) {
    gameObject().setRotation(rotation);
}

}  // namespace engine
