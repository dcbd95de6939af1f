#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/math/Math.h"

// Conversions between our glm types and Bullet's, kept in one place inside engine/physics.
namespace engine::detail {

inline btVector3 toBullet(const Vec3& v) {
    return {v.x, v.y, v.z};
}

inline btQuaternion toBullet(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

inline btTransform toBullet(const Vec3& position, const Quat& rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}

inline Vec3 toVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

inline Quat toQuat(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace engine::detail
