#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

struct BodyProxy;
struct ColliderProxy;

/// What stands behind one Bullet collision object: a collider's own object has its collider
/// (and the body that collider follows, if any); a body's object has only the body.
struct ObjectSides {
    ColliderProxy* collider = nullptr;
    BodyProxy* body = nullptr;
};
ObjectSides sidesOf(const btCollisionObject& object);

/// The collider behind a contact point or ray hit: the object's own collider, or child
/// `childIndex` of a body's compound. Null when the index is not a child.
ColliderProxy* colliderAt(const btCollisionObject& object, int childIndex);

/// The collider whose Bullet shape this is, or null (a compound has none).
const ColliderProxy* colliderOfShape(const btCollisionShape* shape);

}  // namespace engine::detail
