#include "kit/input/MouseInputController.h"

#include "platform/core/Input.h"
#include "platform/core/Transform.h"

namespace KeldoGames::Kit {

using platform::Input;

void MouseInputController::Awake() {
    if (!_camera) _camera = platform::Camera::Main();
}

void MouseInputController::Update() {
    if (!IsInputEnabled) return;
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    const bool held = Input::GetMouseButton(0);
    if (!down && !up && !held) return;
    const glm::vec3 p = GetMouseWorldPosition();
    if (down && up) {
        // Both edges in one frame: a quick tap (tap, then release) or a
        // release followed by a new press (release, then tap).
        if (held) {
            OnRelease(p);
            OnTap(p);
        } else {
            OnTap(p);
            OnRelease(p);
        }
    } else if (down) {
        OnTap(p);
    } else if (held) {
        OnMove(p);
    } else {
        OnRelease(p);
    }
}

glm::vec3 MouseInputController::ConvertMousePositionToCameraSpace(const glm::vec3& screenPosition) const {
    const platform::Camera* camera = _camera.Get();
    if (!camera) return glm::vec3(0.0f);
    const glm::vec3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, PlaneDepth});
    const glm::vec3 local = camera->GetTransform().InverseTransformPoint(world);
    return {local.x, 0.0f, local.y};
}

glm::vec3 MouseInputController::GetMouseWorldPosition() const {
    const glm::vec2 pixel = Input::MousePosition();
    return ConvertMousePositionToCameraSpace({pixel.x, pixel.y, 0.0f});
}

void MouseInputController::ForcedRelease() { OnRelease(GetMouseWorldPosition()); }

}  // namespace KeldoGames::Kit
