#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "engine/math/Math.h"
#include "engine/physics/Layers.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;

namespace detail {
class WorldImpl;
}

/// The nearest collider a ray met.
struct RaycastHit {
    /// Where the ray met the collider's surface, in world space.
    Vec3 point{0.0f};
    /// Unit surface normal at that point, in world space.
    Vec3 normal{0.0f};
    /// From the ray's origin to `point`, in world units.
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The collider's object.
    GameObject* gameObject = nullptr;
    /// The body the collider moves with, or null.
    RigidBody* rigidbody = nullptr;
};

/// The rigid-body world of one scene (Bullet behind it). Colliders and bodies register
/// themselves; the scene calls step once per fixed step.
///
/// Who meets whom: two colliders of one body never do, nor two static colliders; two solid
/// colliders meet only when at least one moves with a dynamic (not kinematic) body; a trigger
/// meets any collider of another body or, when it moves with a body, static ones too. The
/// layer matrix and ignoreCollision come on top.
///
/// Callbacks: each step ends with its contact and trigger callbacks, per collider pair, to
/// the active, enabled components of both colliders' objects and of their bodies' objects,
/// in a fixed order: trigger exits, contact exits, trigger enters, then contact enters and
/// stays, each ordered by the colliders' creation. A contact stays every step the two
/// touch. A pair that ends because one of its colliders left the world (disabled, made
/// inactive, destroyed) ends without a callback.
///
/// Deterministic: the same program with the same inputs gives bit-identical results.
class PhysicsWorld {
  public:
    /// Gravity of a fresh world, in world units per second squared.
    static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
    /// The farthest a ray reaches, in world units (longer rays are cut to it).
    static constexpr float kMaxRayDistance = 100000.0f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const;
    /// Sets the gravity of every body that uses gravity, from the next step.
    void setGravity(const Vec3& gravity);

    /// Whether colliders on layers `a` and `b` meet (contacts and triggers). All pairs do
    /// unless told otherwise. Layers outside 0..31 are logged and ignored.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    /// Makes two colliders pass through each other (no contacts, no triggers), or meet again.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoringCollision(const Collider& a, const Collider& b) const;

    /// The nearest collider along a ray from `origin` in `direction` (any length but zero)
    /// within `maxDistance` world units, on a layer in `layerMask`; trigger colliders only
    /// with `includeTriggers`. Colliders the ray starts inside are not hit. Sees the scene
    /// as it is now (moved objects included). No hit (or a zero direction) gives nothing.
    [[nodiscard]] std::optional<RaycastHit> raycast(
        const Vec3& origin, const Vec3& direction,
        float maxDistance = std::numeric_limits<float>::infinity(),
        std::uint32_t layerMask = Layers::kAllLayers, bool includeTriggers = false);

    /// Advances one fixed step of `seconds`, then delivers its contact and trigger callbacks.
    void step(float seconds);

    /// An object of the scene changed its parent (the scene tells): colliders may belong to
    /// other bodies now.
    void noteParentChange();

  private:
    friend class Collider;
    friend class RigidBody;

    detail::WorldImpl& impl() { return *impl_; }

    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace engine
