#pragma once
#include "kit/input/AbstractInputController.h"
#include "platform/core/Camera.h"
#include "platform/core/Ref.h"

namespace KeldoGames::Kit {

// The primary pointer (mouse button or first touch) as a pointer source.
// Presses the UI takes are not seen. A press and a release that fall in one
// frame (a quick tap) give a tap and then its release, so no listener is left
// holding a press that already ended.
class MouseInputController : public AbstractInputController {
public:
    // How far in front of the camera a drag is measured.
    static constexpr float PlaneDepth = 20.0f;

    void Reset() override { IsInputEnabled = false; }

    // The world point PlaneDepth in front of the camera under the screen point
    // (pixels; z ignored), in the camera's local axes, as (x, 0, y).
    glm::vec3 ConvertMousePositionToCameraSpace(const glm::vec3& screenPosition) const;
    glm::vec3 GetMouseWorldPosition() const;
    // Raises a release at the current pointer, enabled or not.
    void ForcedRelease();

    void SetCamera(platform::Camera* camera) { _camera = camera; }

public:
    void Awake() override;
    void Update() override;

private:
    platform::Ref<platform::Camera> _camera;
};

}  // namespace KeldoGames::Kit
