/*
 * Offsets the transform from the local position stored in Awake, so repeated fits do not add up.
 */
#include "kit/camera/CameraAspectRatioScaler.h"

namespace KeldoGames::Kit {

void CameraAspectRatioScaler::Awake() {
    _camera = platform::Camera::Main();
    _originPosition = GetTransform().GetLocalPosition();
    Fit();
}

void CameraAspectRatioScaler::Update() {
    if (_alwaysUpdate) Fit();
}

void CameraAspectRatioScaler::Fit() {
    const platform::Camera* camera = _camera.Get();
    if (!camera || _referenceResolution.x == 0.0f || _referenceResolution.y == 0.0f) return;
    const float aspect = camera->GetAspect();
    if (aspect <= 0.0f) return;
    // The default reference shape is 0.5625. An aspect of 0.45 gives k = -0.25, a move back; 0.75
    // gives 0.25, a move forward.
    const float k = 1.0f - (_referenceResolution.x / _referenceResolution.y) / aspect;
    const platform::Transform& t = GetTransform();
    const glm::vec3 shift = t.Forward() * _zoomFactor.z + t.Right() * _zoomFactor.x + t.Up() * _zoomFactor.y;
    GetTransform().SetLocalPosition(_originPosition + k * shift);
}

}  // namespace KeldoGames::Kit
