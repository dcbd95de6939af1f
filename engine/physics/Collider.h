#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

namespace detail {
struct ColliderProxy;
}

/// A collider's shape once its object's lossy scale is applied: what the simulation builds.
/// All lengths in world units.
struct ScaledShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    /// Box: half the size along each local axis.
    Vec3 halfExtents{0.0f};
    /// Sphere and capsule radius.
    float radius = 0.0f;
    /// Capsule: half the length of the straight part between the two caps.
    float halfHeight = 0.0f;
    /// Capsule: the local axis it runs along (0 x, 1 y, 2 z).
    int axis = 1;

    bool operator==(const ScaledShape&) const = default;
};

/// The shape of an object in the physics world; see BoxCollider, SphereCollider and
/// CapsuleCollider. Its settings may be changed at any time, as may the object's transform:
/// the physics world takes them up before its next step or query.
///
/// A collider with a RigidBody on its object or an ancestor (the nearest one) moves with that
/// body: all the solid colliders of one body form a single compound shape, and child colliders
/// may move relative to the body every frame. A collider without a body is static; when code
/// moves its object, it follows. A trigger collider pushes nothing and reports overlaps with
/// onTriggerEnter/onTriggerExit instead of contacts. Only an enabled collider on an object
/// that is active in the hierarchy takes part.
class Collider : public Component {
  public:
    /// Friction of a fresh collider (a contact uses the mean of both colliders' values).
    static constexpr float kDefaultFriction = 0.6f;

    Collider() = default;
    ~Collider() override;

    /// Friction coefficient, 0 and up; a contact uses the mean of the two colliders'. Read
    /// at every contact.
    float friction = kDefaultFriction;
    /// Restitution from 0 (no bounce) to 1; a contact uses the mean of the two colliders'.
    /// Read at every contact.
    float bounciness = 0.0f;

    /// Reports overlaps as triggers instead of pushing.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    /// Centre of the shape in the object's local frame (scaled with the object).
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);
    /// Changes whenever the trigger flag, the centre or the shape's own settings change.
    std::uint32_t changeCount() const { return changes_; }

    /// The body this collider moves with: the nearest RigidBody on its object or an
    /// ancestor, or null for a static collider.
    RigidBody* attachedRigidbody() const;
    /// The shape with `lossyScale` (the object's, see GameObject::lossyScale) applied.
    /// Negative scales and sizes count by their magnitude.
    virtual ScaledShape scaledShape(const Vec3& lossyScale) const = 0;

    /// Registers with the scene's physics world. Collider types do not override it.
    void awake() final;

  protected:
    /// A setting that decides the shape has changed.
    void noteChange();
    /// The world takes an enabled or disabled collider in or out at its next sync.
    void enabledChanged() final;

  private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    detail::ColliderProxy* proxy_ = nullptr;
    Vec3 center_{0.0f};
    std::uint32_t changes_ = 0;
    bool isTrigger_ = false;
};

/// A box centred on the centre, `size` world units along the object's local axes.
class BoxCollider : public Collider {
  public:
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);

    ScaledShape scaledShape(const Vec3& lossyScale) const override;
    /// The box where it stands now, in world space.
    OrientedBox worldBox() const;

  private:
    Vec3 size_{1.0f};
};

/// A sphere of `radius` world units around the centre; the largest scale axis scales it.
class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    ScaledShape scaledShape(const Vec3& lossyScale) const override;

  private:
    float radius_ = 0.5f;
};

/// A capsule around the centre along the local axis `direction`: `height` world units from
/// end to end, caps included (never less than 2 × radius). The scale along `direction` scales
/// the height; the larger of the other two scales the radius.
class CapsuleCollider : public Collider {
  public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    Direction direction() const { return direction_; }
    void setDirection(Direction direction);

    ScaledShape scaledShape(const Vec3& lossyScale) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Direction direction_ = Direction::Y;
};

}  // namespace engine
