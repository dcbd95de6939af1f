#pragma once

#include <cstring>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

/// Rotation from Euler angles in degrees, applied roll (z), then pitch (x), then yaw (y).
Quat quatFromEuler(const Vec3& degrees);
/// Euler angles in degrees of a rotation, the inverse of quatFromEuler; each in [0, 360).
Vec3 eulerFromQuat(const Quat& rotation);
/// Rotation of `degrees` about `axis` (which need not be normalised).
Quat angleAxis(float degrees, const Vec3& axis);
/// Whether a rotation turns about the vertical axis alone (yaw), or about the x axis alone
/// (pitch): its other two vector components are zero.
inline bool isYawOnly(const Quat& q) {
    return q.x == 0.0f && q.z == 0.0f;
}
inline bool isPitchOnly(const Quat& q) {
    return q.y == 0.0f && q.z == 0.0f;
}
/// The yaw of a yaw-only rotation and the pitch of a pitch-only one, in degrees in
/// [0, 360): what eulerFromQuat gives for them, at a fraction of its cost.
float yawOfYawOnly(const Quat& rotation);
float pitchOfPitchOnly(const Quat& rotation);
/// Signed angle in degrees from `from` to `to` measured around `axis`.
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
/// The rotation that turns +z onto `forward` and +y as near `up` as it can go. A zero
/// `forward` gives no rotation; for a `forward` along `up` the world's +z is the up.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3{0.0f, 1.0f, 0.0f});

/// A box in world space: its centre, its rotation and its half extents along its own axes.
struct OrientedBox {
    Vec3 centre{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 halfExtents{0.0f};
};
/// How far along a ray from `origin` in the unit vector `direction` it enters the box, if it
/// does within `length`. A ray that starts inside the box does not enter it (nor do the
/// physics world's rays hit it).
std::optional<float> rayEntry(const Vec3& origin, const Vec3& direction, float length,
                              const OrientedBox& box);

/// Whether two values of a plain type hold the same bits: a signed zero differs from an
/// unsigned one, and a NaN equals the same NaN. Caches keyed on values use it, so that what
/// they give back is exactly what was stored.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

}  // namespace engine
