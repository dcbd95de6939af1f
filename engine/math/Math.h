#pragma once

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
/// Signed angle in degrees from `from` to `to` measured around `axis`.
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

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

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

}  // namespace engine
