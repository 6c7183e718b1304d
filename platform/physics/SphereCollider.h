#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A sphere; under non-uniform scale its radius follows the largest axis.
class SphereCollider final : public Collider {
public:
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);

protected:
    ShapeKey ShapeFor(const glm::vec3& scale) const override;

private:
    float _radius = 0.5f;
};

}  // namespace platform
