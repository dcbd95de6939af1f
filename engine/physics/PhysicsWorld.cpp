/*
 * The public face of the physics world: it checks arguments, then hands the work to the WorldImpl
 * it owns. Bad gravity, layers or collider pairs are logged and leave the state as it was, while
 * an unusable ray simply hits nothing. Changes to the filter rules are followed by a refilter, so
 * that they also reach colliders already registered.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {
namespace {

// Layers::bit is 0 exactly for an index out of range, which makes it the range test.
bool validLayers(int a, int b) {
    if (Layers::bit(a) != 0 && Layers::bit(b) != 0) {
        return true;
    }
    log("ERROR: physics layers " + std::to_string(a) + " and " + std::to_string(b) +
        " must both lie in 0.." + std::to_string(Layers::kCount - 1));
    return false;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {}

// Defined here because unique_ptr needs the complete WorldImpl to delete it, and the header only
// declares it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity();
}

void PhysicsWorld::setGravity(const Vec3& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        log("ERROR: gravity must be a finite vector; kept as it was");
        return;
    }
    impl_->setGravity(gravity);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    // Setting a pair to what it already is returns early and spares refiltering the whole world.
    if (!validLayers(a, b) || impl_->filter().layersCollide(a, b) == collide) {
        return;
    }
    impl_->filter().setLayersCollide(a, b, collide);
    impl_->refilterAll();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return Layers::bit(a) != 0 && Layers::bit(b) != 0 && impl_->filter().layersCollide(a, b);
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    // Both proxies must exist, as their ids key the ignored pair, and both must belong to this
    // world, whose filter stores it.
    if (a.proxy_ == nullptr || b.proxy_ == nullptr || a.world_ != this || b.world_ != this) {
        log("ERROR: ignoreCollision needs two colliders of this world");
        return;
    }
    if (&a == &b) {
        return;
    }
    // The rule is stored before either collider is refiltered, so the refilter finds the new one.
    impl_->filter().setIgnored(a.proxy_->id, b.proxy_->id, ignore);
    a.proxy_->ignoresSome = b.proxy_->ignoresSome = true;
    impl_->refilter(*a.proxy_);
    impl_->refilter(*b.proxy_);
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const {
    return a.proxy_ != nullptr && b.proxy_ != nullptr &&
           impl_->filter().isIgnored(a.proxy_->id, b.proxy_->id);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                bool includeTriggers) {
    const float length = glm::length(direction);
    // The negated comparisons also reject NaN. An infinite maxDistance passes, being the default,
    // and is cut to kMaxRayDistance below.
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f) ||
        !std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) {
        return std::nullopt;
    }
    detail::RayQuery query;
    query.origin = origin;
    // Normalising makes the length count in world units: direction (0, 0, 5) with maxDistance 10
    // reaches 10 units, not 50.
    query.direction = direction / length;
    query.length = std::min(maxDistance, kMaxRayDistance);
    query.layerMask = layerMask;
    query.includeTriggers = includeTriggers;
    return impl_->raycast(query);
}

void PhysicsWorld::step(float seconds) {
    impl_->step(seconds);
}

void PhysicsWorld::noteParentChange() {
    impl_->noteParentChange();
}

}  // namespace engine
