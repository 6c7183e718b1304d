/*
 * Overloads pick the conversion from the argument's type, and each one builds a new value
 * component by component.
 */
#pragma once
// Conversions between GLM and Bullet. Internal to platform/physics.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::bullet {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// GLM's constructor takes w first and Bullet's takes it last; mixing up the two orders still
// compiles but gives another rotation.
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace platform::bullet
