#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Transform;
}

// Keeps the camera at an offset from the hole, gliding after it; the offset
// stretches with the hole's size upgrade level so the view widens as it grows.
class CameraFollower : public platform::Component {
public:
    struct Settings {
        glm::vec3 offset{0.0f, 11.0f, -10.0f};
        float smoothTime = 0.2f;
        float maxSpeed = 100.0f;
        bool shouldFollow = true;
        bool followX = true;
        bool followY = true;
        bool followZ = true;
        std::vector<float> holeSizeFactors;  // per size upgrade level
    };
    void Configure(platform::Transform* target, Settings settings);

    bool ShouldFollow() const { return _settings.shouldFollow; }
    void SetShouldFollow(bool value) { _settings.shouldFollow = value; }
    glm::vec3 MoveToPosition() const { return _moveToPosition; }
    void UpdatePositionImmediately();

    void Awake() override;
    void LateUpdate() override;

private:
    void ComputeGoal();

    platform::Ref<platform::GameObject> _target;
    Settings _settings;
    glm::vec3 _smoothVelocity{0.0f};
    glm::vec3 _moveToPosition{0.0f};
};
