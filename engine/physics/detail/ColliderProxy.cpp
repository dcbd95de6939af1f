/*
 * Builds the Bullet shape of one collider and works out where it sits, either relative to its body
 * or in the world. relativeToBody records the objects, change counts, centre and body scale it
 * used, and chainChanged compares against that record, so it means something only after
 * relativeToBody has run.
 */
#include "engine/physics/detail/ColliderProxy.h"

#include <algorithm>

#include "engine/physics/detail/BulletMath.h"
#include "engine/scene/GameObject.h"

namespace engine::detail {
namespace {

// Bullet's narrowphase needs some volume: a flat box or a zero radius becomes this thin.
constexpr float kMinimumExtent = 1e-4f;

std::unique_ptr<btCollisionShape> makeShape(const ScaledShape& scaled) {
    switch (scaled.kind) {
        case ScaledShape::Kind::Box: {
            const Vec3 half = glm::max(scaled.halfExtents, Vec3(kMinimumExtent));
            // btBoxShape shrinks its margin for thin boxes, so the size stays exact.
            return std::make_unique<btBoxShape>(toBullet(half));
        }
        case ScaledShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(scaled.radius, kMinimumExtent));
        case ScaledShape::Kind::Capsule: {
            const float radius = std::max(scaled.radius, kMinimumExtent);
            // Bullet wants the full length between the centres of the two caps: a half height of
            // 0.5 gives 1. At 0 the capsule is just a sphere.
            const float straight = 2.0f * std::max(scaled.halfHeight, 0.0f);
            if (scaled.axis == 0) {
                return std::make_unique<btCapsuleShapeX>(radius, straight);
            }
            if (scaled.axis == 2) {
                return std::make_unique<btCapsuleShapeZ>(radius, straight);
            }
            return std::make_unique<btCapsuleShape>(radius, straight);
        }
    }
    return nullptr;
}

}  // namespace

ColliderProxy::ColliderProxy(Collider& owned, std::uint64_t proxyId,
                             const CollisionFilter& collisionFilter)
    : collider(&owned), id(proxyId), filter(&collisionFilter) {}

ColliderProxy::~ColliderProxy() = default;

// Returns the replaced shape instead of freeing it, since a compound may point to it until
// rebuildCompound runs; the caller must keep it until then. Null does not mean that nothing
// changed, because the first shape replaces none.
std::unique_ptr<btCollisionShape> ColliderProxy::updateShape(const ScaledShape& wanted) {
    if (shape != nullptr && wanted == scaled) {
        return nullptr;
    }
    std::unique_ptr<btCollisionShape> fresh = makeShape(wanted);
    fresh->setUserPointer(this);
    scaled = wanted;
    shape.swap(fresh);
    return fresh;
}

btTransform ColliderProxy::relativeToBody(const GameObject& bodyObject) {
    chain.clear();
    // Stops short of the body's object: moving that carries the collider along and leaves the
    // relative pose as it was.
    for (const GameObject* o = &collider->gameObject(); o != nullptr && o != &bodyObject;
         o = o->parent()) {
        chain.push_back({o, o->localChangeCount()});
    }
    // As GameObject works out world transforms, from the body's frame down.
    bodyScale = bodyObject.lossyScale();
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale = bodyScale;
    // The chain was gathered from the collider upwards, so it is walked backwards to start next to
    // the body. With a body scale of 2, a child at local x = 1 ends up at x = 2.
    for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
        const GameObject& o = *link->object;
        position = position + rotation * (scale * o.localPosition());
        rotation = rotation * o.localRotation();
        scale = scale * o.localScale();
    }
    center = collider->center();
    return toBullet(position + rotation * (scale * center), rotation);
}

bool ColliderProxy::chainChanged(const GameObject& bodyObject) const {
    for (const Link& link : chain) {
        if (link.object->localChangeCount() != link.localChanges) {
            return true;
        }
    }
    // The links cover neither of these, yet both went into the relative pose.
    return !sameBits(center, collider->center()) || !sameBits(bodyScale, bodyObject.lossyScale());
}

btTransform ColliderProxy::worldPose() const {
    const GameObject& object = collider->gameObject();
    return toBullet(object.transformPoint(collider->center()), object.rotation());
}

}  // namespace engine::detail
