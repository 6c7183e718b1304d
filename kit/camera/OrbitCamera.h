#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace KeldoGames::Kit {

// Orbits a focus object at a fixed distance. The "Vertical" and "Horizontal"
// axes turn it (pitch and yaw, on unscaled time); left alone for alignDelay
// seconds it swings round behind the focus's direction of travel. Runs after
// all frame updates, so it sees where the focus went this frame.
class OrbitCamera : public platform::Component {
public:
    float distance = 5.0f;
    float focusRadius = 1.0f;
    float focusCentering = 0.5f;
    glm::vec2 orbitAngles{45.0f, 0.0f};  // x: pitch, y: yaw
    float rotationSpeed = 90.0f;
    float minVerticalAngle = -30.0f;
    float maxVerticalAngle = 60.0f;
    float alignDelay = 5.0f;
    float alignSmoothRange = 45.0f;

    glm::vec3 focusPoint{0.0f};
    glm::vec3 previousFocusPoint{0.0f};
    float lastManualRotationTime = 0.0f;

    void SetFocus(platform::GameObject* focus);

public:
    void Awake() override;
    void LateUpdate() override;

private:
    void UpdateFocusPoint();
    bool ManualRotation();
    bool AutomaticRotation();
    void ConstrainAngles();

    platform::Ref<platform::GameObject> focus;
};

}  // namespace KeldoGames::Kit
