#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;

/// One point where two colliders touch.
struct ContactPoint {
    /// World position, midway between the two surfaces.
    Vec3 point{0.0f};
    /// Unit normal in world space, pointing from the other collider toward this one.
    Vec3 normal{0.0f};
    /// Distance between the surfaces in world units; negative while they interpenetrate.
    float separation = 0.0f;
};

/// What a component learns about a contact in onCollisionEnter/Stay/Exit, seen from its own
/// side. The pointers stay valid for the rest of the frame. On exit, `contacts` is empty.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's object.
    GameObject* gameObject = nullptr;
    /// The body the other collider moves with, or null when it is static.
    RigidBody* rigidbody = nullptr;
    /// This side's collider (a child collider of this object's body, perhaps).
    Collider* thisCollider = nullptr;
    /// The other side's velocity minus this side's, in world units per second, as the two
    /// bodies moved into the step that found the contact (a static side counts as still).
    Vec3 relativeVelocity{0.0f};
    /// The touching points; points farther apart than the contact distance are left out.
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
