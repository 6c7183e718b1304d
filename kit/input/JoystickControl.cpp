#include "kit/input/JoystickControl.h"

#include "platform/core/Camera.h"
#include "platform/core/MathUtil.h"

namespace KeldoGames::Kit {

void JoystickControl::Prepare() {
    if (_cameraTransform) return;
    if (platform::Camera* camera = platform::Camera::Main()) _cameraTransform = &camera->GetGameObject();
}

float JoystickControl::Yaw() const {
    const platform::GameObject* camera = _cameraTransform.Get();
    return camera ? platform::Mathf::EulerAngles(camera->GetTransform().GetRotation()).y : 0.0f;
}

}  // namespace KeldoGames::Kit
