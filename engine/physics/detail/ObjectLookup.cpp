/*
 * Finds the proxies behind Bullet's objects and shapes through the user data they carry: the index
 * tells the kind, and the pointer is cast to match.
 */
#include "engine/physics/detail/ObjectLookup.h"

#include "engine/physics/detail/BodyProxy.h"
#include "engine/physics/detail/ColliderProxy.h"

namespace engine::detail {

ObjectSides sidesOf(const btCollisionObject& object) {
    // The cast is unchecked, so index and pointer must be set as a pair.
    switch (static_cast<ObjectKind>(object.getUserIndex())) {
        case ObjectKind::Collider: {
            auto* collider = static_cast<ColliderProxy*>(object.getUserPointer());
            return {collider, collider->owner};
        }
        case ObjectKind::Body:
            return {nullptr, static_cast<BodyProxy*>(object.getUserPointer())};
    }
    // An index of neither kind leaves both sides null, and colliderAt then returns null.
    return {};
}

ColliderProxy* colliderAt(const btCollisionObject& object, int childIndex) {
    const ObjectSides sides = sidesOf(object);
    if (sides.collider != nullptr) {
        return sides.collider;
    }
    // The index -1, which a ray hit without shape info passes, ends here as null.
    if (sides.body == nullptr || childIndex < 0 ||
        childIndex >= sides.body->compound->getNumChildShapes()) {
        return nullptr;
    }
    return static_cast<ColliderProxy*>(
        sides.body->compound->getChildShape(childIndex)->getUserPointer());
}

const ColliderProxy* colliderOfShape(const btCollisionShape* shape) {
    return shape != nullptr ? static_cast<const ColliderProxy*>(shape->getUserPointer()) : nullptr;
}

}  // namespace engine::detail
