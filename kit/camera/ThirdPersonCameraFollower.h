#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/utilities/FloatRange.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace KeldoGames::Kit {

// Trails behind a moving target: horizontal and vertical motion smoothed
// apart, the height held in a band above the target, and a look direction
// that catches up first in yaw, then fully. Runs after all frame updates.
class ThirdPersonCameraFollower : public platform::Component {
public:
    glm::vec3 _offset{0.0f, 4.0f, -7.0f};  // turned with the target's smoothed yaw
    glm::vec3 _shift{0.0f, 1.0f, 0.0f};    // along the target's right, up and forward
    FloatRange _minMaxY{2.0f, 8.0f};       // camera height relative to the target's
    float _lookAtOffset = 0.0f;
    float _smoothDampXZ = 0.1f;
    float _smoothDampY = 0.2f;
    float _rotationalFollow = 0.5f;
    float _rotationSpeedXZ = 55.0f;
    float _rotationSpeedY = 10.0f;

    // Back to the pose at creation, remembering the target's current heading.
    void Reset();
    // Follows another target from the next frame on.
    void UpdateTarget(platform::GameObject* target) { _target = target; }

public:
    void Awake() override;
    void LateUpdate() override;

private:
    platform::Ref<platform::GameObject> _target;
    glm::quat _newTargetRotation{1, 0, 0, 0};
    glm::vec3 _velocity{0.0f};
    glm::vec3 _initialPosition{0.0f};
    glm::quat _initialRotation{1, 0, 0, 0};
};

}  // namespace KeldoGames::Kit
