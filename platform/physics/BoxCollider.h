/*
 * Holds a box's edge lengths, stored as absolute values, and derives a shape key from them for a
 * given scale.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider final : public Collider {
public:
    const glm::vec3& GetSize() const { return _size; }
    void SetSize(const glm::vec3& size);

protected:
    ShapeKey ShapeFor(const glm::vec3& scale) const override;

private:
    glm::vec3 _size{1.0f};
};

}  // namespace platform
