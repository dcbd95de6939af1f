/*
 * Casts one ray through the Bullet world and keeps the nearest hit that the query accepts. Bullet
 * first asks the callback about whole objects, then hands it single hits; the callback maps them
 * to collider proxies and shrinks its closest fraction as it accepts them. castRay turns that
 * fraction back into a distance and a point.
 */
#include "engine/physics/detail/Raycast.h"

#include "engine/physics/detail/BodyProxy.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/ObjectLookup.h"

namespace engine::detail {
namespace {

// Keeps the nearest hit on an accepted collider. A body's compound is one Bullet object
// whose children sit on different layers, so children are judged hit by hit: a refused
// child leaves the closest fraction as it was, and farther children can still be hit.
class NearestAccepted : public btCollisionWorld::RayResultCallback {
  public:
    explicit NearestAccepted(const RayQuery& query) : query_(query) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectSides sides =
            sidesOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // A body passes here unjudged, since its children may differ; addSingleResult applies the
        // layer and trigger rules to the child that was hit.
        return sides.collider != nullptr ? accepts(*sides.collider) : sides.body != nullptr;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // Bullet puts the compound child's index in m_triangleIndex. A lone collider needs no
        // index, so -1 does for it.
        const int child =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* collider = colliderAt(*result.m_collisionObject, child);
        // On a tie the earlier hit stays.
        if (collider == nullptr || !accepts(*collider) ||
            result.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        hit = collider;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : result.m_collisionObject->getWorldTransform().getBasis() *
                                          result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    ColliderProxy* hit = nullptr;
    btVector3 normal{0, 0, 0};

  private:
    bool accepts(const ColliderProxy& collider) const {
        return (Layers::bit(collider.layer) & query_.layerMask) != 0 &&
               (query_.includeTriggers || !collider.isTrigger());
    }

    // Held by reference, so the query must outlive the callback.
    const RayQuery& query_;
};

}  // namespace

std::optional<RaycastHit> castRay(const btCollisionWorld& world, const RayQuery& query) {
    const Vec3 end = query.origin + query.direction * query.length;
    NearestAccepted nearest(query);
    world.rayTest(toBullet(query.origin), toBullet(end), nearest);
    if (nearest.hit == nullptr) {
        return std::nullopt;
    }
    RaycastHit hit;
    // The fraction runs from 0 at the origin to 1 at the end: 0.25 of a length of 8 is 2 units,
    // given a unit direction.
    hit.distance = nearest.m_closestHitFraction * query.length;
    hit.point = query.origin + query.direction * hit.distance;
    hit.normal = toVec3(nearest.normal.normalized());
    hit.collider = nearest.hit->collider;
    hit.gameObject = &hit.collider->gameObject();
    hit.rigidbody = nearest.hit->owner != nullptr ? nearest.hit->owner->body : nullptr;
    return hit;
}

}  // namespace engine::detail
