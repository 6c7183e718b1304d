#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A capsule along one of the object's axes. `height` is end to end, caps
// included; a height below twice the radius makes a sphere.
class CapsuleCollider final : public Collider {
public:
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);
    float GetHeight() const { return _height; }
    void SetHeight(float height);
    int GetDirection() const { return _direction; }  // 0 = x, 1 = y, 2 = z
    void SetDirection(int axis);

protected:
    ShapeKey ShapeFor(const glm::vec3& scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace platform
