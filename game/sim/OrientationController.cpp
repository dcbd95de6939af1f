#include "game/sim/OrientationController.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "game/sim/PlayerAnimationV2.h"

namespace game {
namespace {

/// Half a turn: a bend's yaw sweep, and the yaw at which the bookkeeping starts bend 2.
constexpr float kHalfTurn = 180.0f;
/// The tangent is a quarter turn clockwise of the centre-to-racer direction.
constexpr float kTangentTurn = -90.0f;

/// A turn's yaw in degrees, 0..360: the bend centres turn about the vertical alone.
float yawOf(const engine::Quat& rotation) {
    return engine::isYawOnly(rotation) ? engine::yawOfYawOnly(rotation)
                                       : engine::eulerFromQuat(rotation).y;
}

float yawOf(const engine::GameObject& object) {
    return yawOf(object.rotation());
}

/// The turn from the centre-to-racer direction to the tangent, the same every step.
const engine::Quat& tangentTurn() {
    static const engine::Quat turn = engine::angleAxis(kTangentTurn, engine::kUp);
    return turn;
}

/// A share of a sweep, 0 for a sweep that has no extent yet.
float progress(float done, float span) {
    return span != 0.0f ? done / span : 0.0f;
}

}  // namespace

float OrientationController::CentreYaw::of(const engine::GameObject& centre) {
    // Every racer on a bend turns its centre each step; the other centre mostly rests.
    const engine::Quat rotation = centre.rotation();
    if (!known || !engine::sameBits(rotation, turn)) {
        turn = rotation;
        yaw = yawOf(rotation);
        known = true;
    }
    return yaw;
}

void OrientationController::awake() {
    animation = gameObject().getComponent<PlayerAnimationV2>();
    rb = gameObject().getComponent<engine::RigidBody>();
}

void OrientationController::start() {
    recordCentres();
}

void OrientationController::setCentres(engine::GameObject* first, engine::GameObject* second) {
    sphere1 = first;
    sphere2 = second;
    sphere = first;
    recordCentres();
}

void OrientationController::recordCentres() {
    if (sphere1 != nullptr) {
        sphere1_pos = sphere1->position();
    }
    if (sphere2 != nullptr) {
        sphere2_pos = sphere2->position();
    }
    sphere1_x = sphere1_pos.x;
    sphere1_z = sphere1_pos.z;
    sphere2_x = sphere2_pos.x;
    sphere2_z = sphere2_pos.z;
}

void OrientationController::checkOrientationPosition() {
    engine::GameObject& body = gameObject();
    const engine::Vec3 p = body.position();
    if (p.z > sphere2_z && p.z > sphere1_z) {
        sphere = sphere1;
        trackSegment = SEGMENT_BEND_1;
    } else if (p.z > sphere2_z) {
        if (sphere == nullptr) {
            return;
        }
        // Just off a bend: onto the lane's straight line, running straight along it.
        sphere = nullptr;
        if (rb != nullptr) {
            const engine::Vec3 v = rb->velocity();
            rb->setVelocity({0.0f, v.y, v.z});
        }
        const float x = p.x > sphere1_x ? sphere1_x + distance : sphere1_x - distance;
        body.setPosition({x, p.y, p.z});
        trackSegment = x > sphere1_x ? SEGMENT_HOME_STRAIGHT : SEGMENT_BACK_STRAIGHT;
    } else {
        sphere = sphere2;
        trackSegment = SEGMENT_BEND_2;
    }
}

void OrientationController::updateOrientation(bool enforcePosition) {
    if (sphere1 == nullptr || sphere2 == nullptr) {
        return;
    }
    checkOrientationPosition();
    if (sphere == nullptr) {
        return;
    }
    engine::GameObject& body = gameObject();
    const engine::Vec3 p = body.position();
    const engine::Vec3 c = sphere->position();

    if (enforcePosition && rb != nullptr) {
        const engine::Vec3 v = rb->velocity();
        const float e = std::hypot(p.x - c.x, p.z - c.z) - distance;
        const engine::GameObject* heading =
            animation != nullptr && animation->gyro != nullptr ? animation->gyro : &body;
        body.setPosition(p - e * heading->right());
        const engine::Vec3 f = body.forward();
        const float s = std::hypot(v.x, v.z);
        rb->setVelocity({s * f.x, v.y, s * f.z});
    }

    const float dx = p.x - c.x;
    const float dz = p.z - c.z;
    if (dx != 0.0f || dz != 0.0f) {
        // Looking at the racer: a turn about the vertical alone.
        sphere->setRotation(engine::angleAxis(glm::degrees(std::atan2(dx, dz)), engine::kUp));
    }
    updateRotationsAndProgress();
    updatePlayerRotation();
}

void OrientationController::updateRotationsAndProgress() {
    if (sphere1 != nullptr) {
        rotY_current_sphere1 = yaw1_.of(*sphere1);
        sphere1_prog = progress(rotY_current_sphere1 - rotY_initial_sphere1,
                                rotY_complete_sphere1 - rotY_initial_sphere1);
    }
    if (sphere2 != nullptr) {
        rotY_current_sphere2 = yaw2_.of(*sphere2);
        sphere2_prog = progress(rotY_initial_sphere2 - rotY_current_sphere2,
                                rotY_initial_sphere2 - rotY_complete_sphere2);
    }
}

void OrientationController::updatePlayerRotation() {
    sphere->setRotation(sphere->rotation() * tangentTurn());
    const engine::Quat turned = sphere->rotation();
    sphereEulersLeft = engine::isYawOnly(turned)
                           ? engine::Vec3{0.0f, engine::yawOfYawOnly(turned), 0.0f}
                           : engine::eulerFromQuat(turned);
    if (animation != nullptr) {
        animation->turnTowardsY(sphereEulersLeft.y);
    }
}

void OrientationController::initRotations() {
    if (sphere == nullptr) {
        return;
    }
    distance = glm::distance(gameObject().position(), sphere->position());
    if (trackSegment == SEGMENT_BEND_1 && sphere1 != nullptr) {
        rotY_initial_sphere1 = yawOf(*sphere1);
        rotY_initial_sphere2 = kHalfTurn;
    } else if (trackSegment == SEGMENT_BEND_2 && sphere2 != nullptr) {
        rotY_initial_sphere1 = 0.0f;
        rotY_initial_sphere2 = yawOf(*sphere2);
    }
    rotY_complete_sphere1 = kHalfTurn;
    rotY_complete_sphere2 = 0.0f;
}

}  // namespace game
