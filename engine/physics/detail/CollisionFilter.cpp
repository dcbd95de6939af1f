#include "engine/physics/detail/CollisionFilter.h"

#include <algorithm>
#include <mutex>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/physics/detail/BodyProxy.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/GroundContacts.h"
#include "engine/physics/detail/ObjectLookup.h"

namespace engine::detail {
namespace {

bool isDynamic(const BodyProxy* body) {
    return body != nullptr && body->isDynamic();
}

// Bullet asks this for each pair of compound children (and each child against a plain
// object) before it looks for contacts between them.
bool childrenMayMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const ColliderProxy* first = colliderOfShape(a);
    const ColliderProxy* second = colliderOfShape(b);
    if (first == nullptr || second == nullptr) {
        return true;
    }
    // A box that stands on a ground plane meets it in GroundContacts, not here.
    return first->filter->collidersMayMeet(*first, *second) &&
           !GroundContacts::handles(*first, *second);
}

// Bullet calls this for every contact point it adds or refreshes between objects that ask
// for it (all of ours). The wrappers carry the child shape of a compound.
bool mixMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                  const btCollisionObjectWrapper* b, int, int) {
    const ColliderProxy* first = colliderOfShape(a->getCollisionShape());
    const ColliderProxy* second = colliderOfShape(b->getCollisionShape());
    if (first == nullptr || second == nullptr) {
        return false;
    }
    const Collider& ca = *first->collider;
    const Collider& cb = *second->collider;
    point.m_combinedFriction = 0.5f * (std::max(ca.friction, 0.0f) + std::max(cb.friction, 0.0f));
    point.m_combinedRestitution =
        0.5f * (std::clamp(ca.bounciness, 0.0f, 1.0f) + std::clamp(cb.bounciness, 0.0f, 1.0f));
    return true;
}

}  // namespace

CollisionFilter::CollisionFilter() {
    layerMasks_.fill(Layers::kAllLayers);
}

bool CollisionFilter::layersCollide(int a, int b) const {
    return (layerMasks_[a] & Layers::bit(b)) != 0;
}

void CollisionFilter::setLayersCollide(int a, int b, bool collide) {
    if (collide) {
        layerMasks_[a] |= Layers::bit(b);
        layerMasks_[b] |= Layers::bit(a);
    } else {
        layerMasks_[a] &= ~Layers::bit(b);
        layerMasks_[b] &= ~Layers::bit(a);
    }
}

std::pair<std::uint64_t, std::uint64_t> CollisionFilter::key(std::uint64_t a, std::uint64_t b) {
    return {std::min(a, b), std::max(a, b)};
}

bool CollisionFilter::isIgnored(std::uint64_t a, std::uint64_t b) const {
    return ignored_.contains(key(a, b));
}

void CollisionFilter::setIgnored(std::uint64_t a, std::uint64_t b, bool ignore) {
    if (ignore) {
        ignored_.insert(key(a, b));
    } else {
        ignored_.erase(key(a, b));
    }
}

void CollisionFilter::forget(std::uint64_t id) {
    std::erase_if(ignored_,
                  [id](const auto& pair) { return pair.first == id || pair.second == id; });
}

bool CollisionFilter::collidersMayMeet(const ColliderProxy& a, const ColliderProxy& b) const {
    if (&a == &b || a.owner == b.owner || a.role == ColliderRole::None ||
        b.role == ColliderRole::None) {
        return false;
    }
    if (!layersCollide(a.layer, b.layer) ||
        (a.ignoresSome && b.ignoresSome && isIgnored(a.id, b.id))) {
        return false;
    }
    if (!a.isTrigger() && !b.isTrigger()) {
        return isDynamic(a.owner) || isDynamic(b.owner);
    }
    return true;
}

bool CollisionFilter::objectsMayMeet(const btCollisionObject& a, const btCollisionObject& b) const {
    const ObjectSides first = sidesOf(a);
    const ObjectSides second = sidesOf(b);
    if (first.collider != nullptr && second.collider != nullptr) {
        return collidersMayMeet(*first.collider, *second.collider);
    }
    if (first.body == second.body) {
        return false;
    }
    // The layers of each side's colliders (all of a body's, for its compound): with none that
    // meet, no pair of children would.
    const auto layersOf = [](const ObjectSides& side) {
        if (side.collider != nullptr) {
            return Layers::bit(side.collider->layer);
        }
        std::uint32_t layers = 0;
        for (const ColliderProxy* child : side.body->children) {
            layers |= Layers::bit(child->layer);
        }
        return layers;
    };
    const std::uint32_t firstLayers = layersOf(first);
    const std::uint32_t secondLayers = layersOf(second);
    std::uint32_t met = 0;
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        if ((firstLayers & Layers::bit(layer)) != 0) {
            met |= layerMasks_[static_cast<std::size_t>(layer)];
        }
    }
    if ((met & secondLayers) == 0) {
        return false;
    }
    // Each child of such a body meets a ground plane in GroundContacts, never in Bullet.
    const auto onPlanesOnly = [](const ObjectSides& body, const ObjectSides& other) {
        return body.collider == nullptr && other.collider != nullptr &&
               other.collider->groundPlane && GroundContacts::meetsPlanesItself(*body.body);
    };
    if (onPlanesOnly(first, second) || onPlanesOnly(second, first)) {
        return false;
    }
    // A body's compound holds only solid colliders.
    const bool solidFirst = first.collider == nullptr || !first.collider->isTrigger();
    const bool solidSecond = second.collider == nullptr || !second.collider->isTrigger();
    return !(solidFirst && solidSecond) || isDynamic(first.body) || isDynamic(second.body);
}

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    return objectsMayMeet(*static_cast<const btCollisionObject*>(a->m_clientObject),
                          *static_cast<const btCollisionObject*>(b->m_clientObject));
}

void CollisionFilter::installBulletHooks() {
    // Bullet's hooks are process-wide, and worlds are built on several threads at once.
    static std::once_flag installed;
    std::call_once(installed, [] {
        gCompoundChildShapePairCallback = childrenMayMeet;
        gCompoundCompoundChildShapePairCallback = childrenMayMeet;
        gContactAddedCallback = mixMaterials;
    });
}

}  // namespace engine::detail
