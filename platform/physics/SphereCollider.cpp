/*
 * Builds a Bullet sphere from the radius and scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/physics/BulletConvert.h"

namespace platform {

void SphereCollider::SetRadius(float radius) {
    _radius = std::max(0.0f, radius);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(scale);
    // The largest axis counts, whatever its sign: radius 0.5 at scale (1, -3, 2) gives 1.5.
    return std::make_unique<btSphereShape>(std::max(1e-3f, _radius * std::max({s.x, s.y, s.z})));
}

}  // namespace platform
