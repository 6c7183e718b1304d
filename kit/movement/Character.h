#pragma once
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace KeldoGames::Kit {

// A keyboard test character: the up and down arrows move it along its
// forward axis, left and right turn it; through its rigid body in the physics
// step, or by moving its transform.
class Character : public platform::Component {
public:
    float _moveSpeed = 3.0f;
    float _rotateSpeed = 120.0f;
    bool _usePhysicsBody = false;

public:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    platform::Ref<platform::Rigidbody> _physicsBody;
};

}  // namespace KeldoGames::Kit
