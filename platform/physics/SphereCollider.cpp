/*
 * Turns a radius and the object's scale into the key of a shared sphere shape.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>


namespace platform {

void SphereCollider::SetRadius(float radius) {
    _radius = std::max(0.0f, radius);
    ShapeChanged();
}

// Mirrored axes count by size: radius 0.5 under scale (1, -3, 2) gives 1.5. The floor keeps the
// sphere from vanishing at zero.
ShapeKey SphereCollider::ShapeFor(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(scale);
    return {ShapeKey::Type::Sphere, {std::max(1e-3f, _radius * std::max({s.x, s.y, s.z})), 0.0f, 0.0f}};
}

}  // namespace platform
