/*
 * Resolves boxes of bodies that cannot turn against flat static planes in two halves around
 * Bullet's step. The first half measures the corners' height over the planes, sets a floor under
 * the body's vertical speed and notes what touches; the second lifts deeply sunk bodies without
 * changing their velocity. The predicates pick the pairs, and they have to agree with the first
 * half on which boxes count, or a pair would be solved twice or not at all. Both halves need the
 * same step length.
 */
#include "engine/physics/detail/GroundContacts.h"

#include <algorithm>
#include <limits>

#include "engine/physics/detail/BodyProxy.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/CollisionFilter.h"

namespace engine::detail {
namespace {

// Rounding room for the quick test of a box's lowest point against a plane: far more than
// the corners' rounding, far less than anything that touches.
constexpr btScalar kReachSlack = 1e-3f;

// A self-driven body counts whatever its locks say; one that is not dynamic is out even with its
// three axes locked.
bool cannotTurn(const BodyProxy& body) {
    const AxisLocks& locks = body.applied.freezeRotation;
    return body.isDynamic() && (body.selfDriven() || (locks.x && locks.y && locks.z));
}

}  // namespace

bool GroundContacts::isPlane(const ColliderProxy& collider, const btTransform& pose) {
    // The comparison has no tolerance, because beforeStep takes the top face as one height and its
    // edges as running along x and z.
    return collider.role == ColliderRole::Static &&
           collider.scaled.kind == ScaledShape::Kind::Box &&
           pose.getRotation() == btQuaternion::getIdentity();
}

bool GroundContacts::standsOnPlanes(const ColliderProxy& collider) {
    return collider.role == ColliderRole::Child && collider.scaled.kind == ScaledShape::Kind::Box &&
           collider.owner != nullptr && cannotTurn(*collider.owner);
}

bool GroundContacts::meetsPlanesItself(const BodyProxy& body) {
    return cannotTurn(body) &&
           std::all_of(body.children.begin(), body.children.end(), [](const ColliderProxy* child) {
               return child->scaled.kind == ScaledShape::Kind::Box;
           });
}

bool GroundContacts::handles(const ColliderProxy& a, const ColliderProxy& b) {
    return (a.groundPlane && standsOnPlanes(b)) || (b.groundPlane && standsOnPlanes(a));
}

void GroundContacts::beforeStep(const std::vector<BodyProxy*>& bodies,
                                const std::vector<ColliderProxy*>& planes,
                                const CollisionFilter& filter, const btContactSolverInfo& solver,
                                float seconds, float touchDistance) {
    // Cleared ahead of the early return, so that afterStep and touches() do not see the previous
    // step's results.
    touches_.clear();
    pushes_.clear();
    if (planes.empty()) {
        return;
    }
    planes_.clear();
    for (ColliderProxy* plane : planes) {
        const btVector3 half =
            static_cast<const btBoxShape&>(*plane->shape).getHalfExtentsWithMargin();
        const btVector3& centre = plane->object->getWorldTransform().getOrigin();
        planes_.push_back({plane, centre.y() + half.y(), centre.x() - half.x(),
                           centre.x() + half.x(), centre.z() - half.z(), centre.z() + half.z()});
    }
    // Bullet keeps contact points out to its breaking threshold: nearer than that, a
    // separated box may close the gap but not cross it within the step.
    const btScalar reach = gContactBreakingThreshold;
    for (BodyProxy* body : bodies) {
        if (!body->inWorld || !cannotTurn(*body) || body->asleep()) {
            continue;
        }
        // Minus infinity means no floor yet. Taking the maximum over the contacts keeps the
        // strictest one.
        btScalar lowestSpeed = -std::numeric_limits<btScalar>::infinity();
        btScalar push = 0.0f;
        bool touching = false;
        const btTransform& pose = body->rigid->getWorldTransform();
        for (std::size_t i = 0; i < body->children.size(); ++i) {
            ColliderProxy& box = *body->children[i];
            if (box.scaled.kind != ScaledShape::Kind::Box) {
                continue;
            }
            // Child i of the compound must be the shape of children[i], or the box is measured at
            // another's place.
            const btTransform world = pose * body->compound->getChildTransform(static_cast<int>(i));
            const btVector3 half =
                static_cast<const btBoxShape&>(*box.shape).getHalfExtentsWithMargin();
            // The box reaches this far below its centre; a box clearly out of reach of every
            // plane (a racer's chest) needs no corners.
            const btVector3& down = world.getBasis().getRow(1);
            // Half extents projected on world up: halves of 0.5, 1 and 0.5 give 1 upright, and
            // about 1.06 after a 45 degree turn about z.
            const btScalar below = btFabs(down.x()) * half.x() + btFabs(down.y()) * half.y() +
                                   btFabs(down.z()) * half.z();
            const btVector3& centre = world.getOrigin();
            std::array<btVector3, 8> corners;
            bool cornersFound = false;
            for (const Plane& p : planes_) {
                if (centre.y() - below - p.top > reach + kReachSlack || centre.x() < p.minX ||
                    centre.x() > p.maxX || centre.z() < p.minZ || centre.z() > p.maxZ ||
                    !filter.collidersMayMeet(box, *p.collider)) {
                    continue;
                }
                // Worked out once per box and shared by the planes it may reach. The bits of c
                // pick the signs, so 5 means +x, -y, +z.
                if (!cornersFound) {
                    cornersFound = true;
                    for (int c = 0; c < 8; ++c) {
                        corners[static_cast<std::size_t>(c)] =
                            world * btVector3((c & 1) ? half.x() : -half.x(),
                                              (c & 2) ? half.y() : -half.y(),
                                              (c & 4) ? half.z() : -half.z());
                    }
                }
                btScalar depth = std::numeric_limits<btScalar>::infinity();
                for (const btVector3& corner : corners) {
                    depth = std::min(depth, corner.y() - p.top);
                }
                if (depth > reach) {
                    continue;
                }
                touching = true;
                // As Bullet's solver sets up a contact row along the normal: a gap may close
                // within the step; a shallow overlap is pushed out through the velocity, a
                // deep one by a push of the position alone.
                if (depth > 0.0f) {
                    // A gap of 0.01 with a step of 0.02 allows falling at 0.5.
                    lowestSpeed = std::max(lowestSpeed, -depth / seconds);
                } else if (!solver.m_splitImpulse ||
                           depth > solver.m_splitImpulsePenetrationThreshold) {
                    lowestSpeed = std::max(lowestSpeed, -depth * solver.m_erp / seconds);
                } else {
                    // Deep overlap stops the fall and leaves the rest to afterStep: 0.05 deep with
                    // an m_erp2 of 0.2 and a step of 0.02 gives a speed of 0.5, which lifts the
                    // body 0.01.
                    lowestSpeed = std::max(lowestSpeed, btScalar(0));
                    push = std::max(push, -depth * solver.m_erp2 / seconds);
                }
                // Near enough to limit the speed, yet too far to be reported as a touch.
                if (depth > touchDistance) {
                    continue;
                }
                Touch& touch = touches_.emplace_back();
                touch.box = &box;
                touch.plane = p.collider;
                for (const btVector3& corner : corners) {
                    const btScalar gap = corner.y() - p.top;
                    if (gap <= touchDistance) {
                        // The point lies halfway between corner and plane: a corner 0.02 above a
                        // top at 0 gives y 0.01.
                        const Vec3 at{corner.x(), corner.y() - gap / 2.0f, corner.z()};
                        touch.points[static_cast<std::size_t>(touch.pointCount++)] = {
                            at, Vec3(0.0f, 1.0f, 0.0f), gap};
                    }
                }
            }
        }
        if (!touching) {
            continue;
        }
        btVector3 velocity = body->rigid->getLinearVelocity();
        // The floor can raise the speed but not lower it, so a body already rising faster keeps
        // its motion.
        if (velocity.y() < lowestSpeed) {
            velocity.setY(lowestSpeed);
            body->rigid->setLinearVelocity(velocity);
        }
        // One push per body, the largest its boxes asked for, so that two sunk boxes do not lift
        // it twice.
        if (push > 0.0f) {
            pushes_.push_back({body, push});
        }
    }
}

// Runs before the poses are copied to the scene objects, so they get the lifted height.
void GroundContacts::afterStep(float seconds) {
    for (const Push& push : pushes_) {
        btTransform pose = push.body->rigid->getWorldTransform();
        pose.getOrigin().setY(pose.getOrigin().y() + push.speed * seconds);
        push.body->rigid->setWorldTransform(pose);
    }
}

}  // namespace engine::detail
