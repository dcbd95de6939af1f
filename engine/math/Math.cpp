/*
 * Rotation and ray helpers on top of glm, taking and giving angles in degrees while glm works in
 * radians. Angles read back from quaternions pass through one wrapping step into [0, 360), whereas
 * signedAngle keeps its sign.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/gtx/euler_angles.hpp>

namespace engine {
namespace {

// fmod keeps the sign, so -90 stays -90 and then becomes 270. A tiny negative plus 360 can round
// to exactly 360, which the last line turns into 0 to keep the range half-open.
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quat quatFromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

Vec3 eulerFromQuat(const Quat& rotation) {
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), yaw, pitch, roll);
    return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)),
            wrapDegrees(glm::degrees(roll))};
}

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

float yawOfYawOnly(const Quat& rotation) {
    // A yaw-only quaternion holds the sine of half the angle in y and its cosine in w, hence the
    // doubling. A negated quaternion gives the same yaw: y = w = -0.7071 yields -270, wrapped to
    // 90.
    return wrapDegrees(glm::degrees(2.0f * std::atan2(rotation.y, rotation.w)));
}

float pitchOfPitchOnly(const Quat& rotation) {
    return wrapDegrees(glm::degrees(2.0f * std::atan2(rotation.x, rotation.w)));
}

float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    const float lengths = glm::length(from) * glm::length(to);
    if (lengths <= 0.0f) {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = glm::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    // acos gives only 0 to 180, so the cross product supplies the side: from +z to +x about +y is
    // +90.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const float length = glm::length(forward);
    // Written as a negated comparison so that a NaN length also ends here.
    if (!(length > 1e-6f)) {
        return Quat{1.0f, 0.0f, 0.0f, 0.0f};
    }
    const Vec3 z = forward / length;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Looking straight along `up`: the world's +z is the picture's up.
        x = glm::cross(Vec3{0.0f, 0.0f, 1.0f}, z);
        // Reached when `forward` and `up` both lie along z, where any perpendicular will do.
        if (glm::length(x) < 1e-6f) {
            x = Vec3{1.0f, 0.0f, 0.0f};
        }
    }
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

std::optional<float> rayEntry(const Vec3& origin, const Vec3& direction, float length,
                              const OrientedBox& box) {
    // Slabs along the box's own axes.
    const Quat toBox = glm::inverse(box.rotation);
    const Vec3 start = toBox * (origin - box.centre);
    const Vec3 along = toBox * direction;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float half = box.halfExtents[axis];
        // Parallel to this pair of faces: the ray is between them all along or never, and dividing
        // would give infinity or NaN.
        if (along[axis] == 0.0f) {
            if (start[axis] < -half || start[axis] > half) {
                return std::nullopt;
            }
            continue;
        }
        float near = (-half - start[axis]) / along[axis];
        float far = (half - start[axis]) / along[axis];
        // Travelling in the negative direction meets the far face first: half 1, start 3, along -1
        // gives 4 and 2, swapped to 2 and 4.
        if (near > far) {
            std::swap(near, far);
        }
        enter = std::max(enter, near);
        leave = std::min(leave, far);
    }
    // The ray is in the box only while inside all three slabs, so the latest entry must not come
    // after the earliest exit. A negative entry means it starts inside or has already passed.
    if (enter > leave || enter < 0.0f || enter > length) {
        return std::nullopt;
    }
    return enter;
}

}  // namespace engine
