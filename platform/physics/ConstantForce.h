#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace platform {

class PhysicsSystem;

// Pushes the Rigidbody on its object every physics step, as Force mode does.
// A sleeping body is not woken by it (it rests against whatever holds it).
class ConstantForce final : public Component {
public:
    glm::vec3 force{0.0f};          // world space
    glm::vec3 relativeForce{0.0f};  // the body's own axes
    glm::vec3 torque{0.0f};
    glm::vec3 relativeTorque{0.0f};

    ~ConstantForce() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* _system = nullptr;
    int _slot = -1;
};

}  // namespace platform
