#pragma once
#include <glm/vec3.hpp>

#include "framework/utilities/Singleton.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

// Screen points to points in the camera's own space, for things that fly
// to the HUD while riding along with the camera.
class CameraProjector : public KeldoGames::Singleton<CameraProjector> {
public:
    void SetCamera(platform::Camera* camera) { _camera = camera; }
    platform::Transform* CameraTransform() const;

    // The point `distance` in front of the camera under the screen pixel
    // (x, y; z ignored), in the camera transform's local coordinates.
    glm::vec3 ConvertMousePositionToCameraSpace(const glm::vec3& mousePositionInScreenSpace, float distance) const;

private:
    platform::Ref<platform::Camera> _camera;
};
