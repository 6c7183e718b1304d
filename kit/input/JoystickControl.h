#pragma once
#include "kit/input/DragJoystick.h"
#include "platform/core/Transform.h"

namespace KeldoGames::Kit {

// A floating virtual joystick made from the drag of a pointer source. Its
// direction is turned by the main camera's yaw, so a drag towards the top of
// the screen points along the camera's horizontal forward.
class JoystickControl : public DragJoystick {
public:
    // The camera whose yaw turns the direction (the main camera's by default).
    void SetCameraObject(platform::GameObject* camera) { _cameraTransform = camera; }

public:
    void Prepare() override;
    float Yaw() const override;

private:
    platform::Ref<platform::GameObject> _cameraTransform;
};

}  // namespace KeldoGames::Kit
