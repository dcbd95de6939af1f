#pragma once

#include <array>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collision.h"

namespace engine::detail {

struct BodyProxy;
struct ColliderProxy;
class CollisionFilter;

/// The contacts of bodies that cannot turn with the ground, worked out directly.
///
/// A solid box of a dynamic body whose rotation is frozen on every axis, or of a self-driven
/// one (a runner, whose feet strike the track every few steps), meets a ground plane (the top face
/// of a static box collider lying square to the world axes) here, not in Bullet: the box's lowest
/// corner against the plane gives the contact, and the body's vertical velocity is corrected as
/// Bullet's solver corrects a contact along the plane's normal (the same speculative reach,
/// error reduction and split push). Such a body cannot turn, so its contacts with a plane act
/// along the normal only; what else it touches is left to Bullet.
class GroundContacts {
  public:
    /// A box standing on a plane, with its corners that touch (within the contact distance).
    struct Touch {
        ColliderProxy* box = nullptr;
        ColliderProxy* plane = nullptr;
        std::array<ContactPoint, 8> points;
        int pointCount = 0;
    };

    /// Whether the collider is a ground plane: a solid static box square to the world axes.
    static bool isPlane(const ColliderProxy& collider, const btTransform& pose);
    /// Whether the collider meets ground planes here: a solid box of a dynamic body that
    /// cannot turn.
    static bool standsOnPlanes(const ColliderProxy& collider);
    /// The pair is one of ours (Bullet must leave it alone).
    static bool handles(const ColliderProxy& a, const ColliderProxy& b);
    /// Every collider of the body meets ground planes here: a dynamic body that cannot turn,
    /// made of boxes.
    static bool meetsPlanesItself(const BodyProxy& body);

    /// Before Bullet's step: finds the boxes on the planes from the poses as they are and
    /// corrects their bodies' vertical velocities. `touchDistance` bounds what counts as
    /// touching (the contact tracker's distance).
    void beforeStep(const std::vector<BodyProxy*>& bodies,
                    const std::vector<ColliderProxy*>& planes, const CollisionFilter& filter,
                    const btContactSolverInfo& solver, float seconds, float touchDistance);
    /// After Bullet's step: the split pushes out of deep contacts, position only.
    void afterStep(float seconds);
    /// The touches found in the last step.
    const std::vector<Touch>& touches() const { return touches_; }

  private:
    struct Push {
        BodyProxy* body;
        float speed;
    };
    // A plane's rectangle seen from above and the height of its top face, read once a step.
    struct Plane {
        ColliderProxy* collider;
        btScalar top;
        btScalar minX, maxX, minZ, maxZ;
    };

    // Kept between steps so that a step does not allocate.
    std::vector<Touch> touches_;
    std::vector<Push> pushes_;
    std::vector<Plane> planes_;
};

}  // namespace engine::detail
