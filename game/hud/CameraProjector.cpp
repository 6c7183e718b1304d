/*
 * Turns a screen pixel into a world point and that into the camera's local space, so an object
 * parented to the camera can use the result as its local position.
 */
#include "game/hud/CameraProjector.h"

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"

platform::Transform* CameraProjector::CameraTransform() const {
    platform::Camera* camera = _camera.Get();
    return camera ? &camera->GetTransform() : nullptr;
}

glm::vec3 CameraProjector::ConvertMousePositionToCameraSpace(const glm::vec3& mousePositionInScreenSpace,
                                                             float distance) const {
    platform::Camera* camera = _camera.Get();
    // The origin is also a possible result, so callers check CameraTransform() to learn whether
    // there is a camera.
    if (!camera) return glm::vec3(0.0f);
    const glm::vec3 world =
        camera->ScreenToWorldPoint({mousePositionInScreenSpace.x, mousePositionInScreenSpace.y, distance});
    return camera->GetTransform().InverseTransformPoint(world);
}
