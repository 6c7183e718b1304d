#include "platform/physics/BoxCollider.h"

#include <algorithm>


namespace platform {

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = glm::abs(size);
    ShapeChanged();
}

ShapeKey BoxCollider::ShapeFor(const glm::vec3& scale) const {
    glm::vec3 half = glm::max(glm::abs(_size * scale) * 0.5f, glm::vec3(1e-3f));
    // Bullet keeps the box's outer size; a margin larger than a thin box
    // would round its corners away, so keep it small against the box.
    return {ShapeKey::Type::Box, half, std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z}))};
}

}  // namespace platform
