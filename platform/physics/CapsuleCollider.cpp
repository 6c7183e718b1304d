/*
 * Clamps a capsule's dimensions to usable ranges, reports each change through ShapeChanged, and
 * derives the shape key for a given scale.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>


namespace platform {

void CapsuleCollider::SetRadius(float radius) {
    _radius = std::max(0.0f, radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = std::max(0.0f, height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    _direction = std::clamp(axis, 0, 2);
    ShapeChanged();
}

ShapeKey CapsuleCollider::ShapeFor(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(scale);
    float along = s[_direction];
    float across = std::max(s[(_direction + 1) % 3], s[(_direction + 2) % 3]);
    float radius = std::max(1e-3f, _radius * across);
    // The key holds the length between the caps. Radius 0.5 and height 2 along y at scale (1, 2,
    // 3) give radius 1.5 and cylinder 4 - 3 = 1.
    float cylinder = std::max(0.0f, _height * along - 2.0f * radius);
    constexpr ShapeKey::Type alongAxis[] = {ShapeKey::Type::CapsuleX, ShapeKey::Type::CapsuleY, ShapeKey::Type::CapsuleZ};
    return {alongAxis[_direction], {radius, cylinder, 0.0f}};
}

}  // namespace platform
