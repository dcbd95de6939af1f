/*
 * Connects colliders to their scene's physics world and works out their scaled shapes. Waking
 * registers a proxy with the world and destruction removes it. In between, setters store a value
 * and, only if it really changed, bump the change counter and notify the world through that proxy.
 * Before waking there is no proxy, so changes are just stored and counted.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// A collider that never woke has nothing registered to remove.
Collider::~Collider() {
    if (world_ != nullptr && proxy_ != nullptr) {
        world_->impl().removeCollider(*proxy_);
    }
}

void Collider::awake() {
    world_ = &scene().physics();
    proxy_ = &world_->impl().addCollider(*this);
}

void Collider::noteChange() {
    ++changes_;
    if (proxy_ != nullptr) {
        world_->impl().noteColliderChanged(*proxy_);
    }
}

// Leaves the change counter alone, since neither the shape nor the trigger flag has changed.
void Collider::enabledChanged() {
    if (proxy_ != nullptr) {
        world_->impl().noteColliderChanged(*proxy_);
    }
}

void Collider::setTrigger(bool trigger) {
    if (trigger != isTrigger_) {
        isTrigger_ = trigger;
        noteChange();
    }
}

void Collider::setCenter(const Vec3& center) {
    // Comparing bits rather than values means storing the same NaN again is no change, while going
    // from 0 to -0 is.
    if (!sameBits(center, center_)) {
        center_ = center;
        noteChange();
    }
}

void BoxCollider::setSize(const Vec3& size) {
    if (!sameBits(size, size_)) {
        size_ = size;
        noteChange();
    }
}

void SphereCollider::setRadius(float radius) {
    if (!sameBits(radius, radius_)) {
        radius_ = radius;
        noteChange();
    }
}

void CapsuleCollider::setRadius(float radius) {
    if (!sameBits(radius, radius_)) {
        radius_ = radius;
        noteChange();
    }
}

void CapsuleCollider::setHeight(float height) {
    if (!sameBits(height, height_)) {
        height_ = height;
        noteChange();
    }
}

void CapsuleCollider::setDirection(Direction direction) {
    if (direction != direction_) {
        direction_ = direction;
        noteChange();
    }
}

RigidBody* Collider::attachedRigidbody() const {
    return gameObject().getComponentInParent<RigidBody>();
}

ScaledShape BoxCollider::scaledShape(const Vec3& lossyScale) const {
    ScaledShape shape;
    shape.kind = ScaledShape::Kind::Box;
    // The absolute value keeps the extents non-negative under mirrored scales: size 2 at scale -3
    // gives 3.
    shape.halfExtents = glm::abs(size_ * lossyScale) * 0.5f;
    return shape;
}

OrientedBox BoxCollider::worldBox() const {
    const GameObject& object = gameObject();
    return {object.transformPoint(center()), object.rotation(),
            scaledShape(object.lossyScale()).halfExtents};
}

ScaledShape SphereCollider::scaledShape(const Vec3& lossyScale) const {
    const Vec3 scale = glm::abs(lossyScale);
    ScaledShape shape;
    shape.kind = ScaledShape::Kind::Sphere;
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, -3, 2) becomes
    // 1.5.
    shape.radius = std::abs(radius_) * std::max({scale.x, scale.y, scale.z});
    return shape;
}

ScaledShape CapsuleCollider::scaledShape(const Vec3& lossyScale) const {
    const Vec3 scale = glm::abs(lossyScale);
    const int axis = static_cast<int>(direction_);
    // The modulo picks the two axes other than the capsule's own: for Y (1) they are 2 and 0.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    ScaledShape shape;
    shape.kind = ScaledShape::Kind::Capsule;
    shape.axis = axis;
    shape.radius = std::abs(radius_) * across;
    // The length is at least the two caps, so halfHeight cannot go negative. Along Y with radius
    // 0.5, height 2 and scale (2, 3, 1), the radius is 1, the length 6 and halfHeight 2.
    const float length = std::max(std::abs(height_) * scale[axis], 2.0f * shape.radius);
    shape.halfHeight = 0.5f * length - shape.radius;
    return shape;
}

}  // namespace engine
