/*
 * Flies a collected object to its counter's icon by hanging it under the camera and tweening its
 * local position and scale together, so the aim taken at the start holds while the camera moves.
 * Collect finds the icon and the camera, and the sequence's completion raises the event first,
 * then switches the object off or destroys it.
 */
#include "game/hud/CollectibleHUDCollector.h"

#include "game/hud/CameraProjector.h"
#include "game/hud/ScoreGroupUIController.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

void CollectibleHUDCollector::Configure(ScoreType scoreType, platform::Collider* collider, glm::vec3 newScale) {
    type = scoreType;
    _collider = collider;
    _newScale = newScale;
}

void CollectibleHUDCollector::OnEnable() {
    if (!_cameraProjector) _cameraProjector = CameraProjector::Instance();
    if (!_scoreGroupUIController) _scoreGroupUIController = ScoreGroupUIController::Instance();
}

void CollectibleHUDCollector::Collect() {
    if (_flying) return;
    OnEnable();  // a collectible made and collected in one frame has not been enabled yet
    _flying = true;
    // Nothing here switches the collider on again, so a kept coin makes its later flights without
    // it.
    if (_collider) _collider->SetEnabled(false);

    CameraProjector* projector = _cameraProjector.Get();
    ScoreGroupUIController* group = _scoreGroupUIController.Get();
    platform::RectTransform* icon = group ? group->GetScoreTransform(type) : nullptr;
    platform::Transform* camera = projector ? projector->CameraTransform() : nullptr;
    if (!icon || !camera) {
        platform::Engine::Current().Destroy(GetGameObject());
        return;
    }
    platform::Transform& transform = GetTransform();
    // Must come before the tween is built: the target is in the camera's local coordinates, which
    // is what a local move needs.
    transform.SetParent(camera, true);
    const glm::vec2 iconPixel = icon->GetScreenPosition();
    const glm::vec3 target = projector->ConvertMousePositionToCameraSpace({iconPixel.x, iconPixel.y, 0.0f}, 1.0f);
    _fly = platform::Tweens::Sequence();
    _fly.SetLink(GetGameObject());
    _fly.Append(platform::TweenLocalMove(transform, target, FlySeconds).SetEase(platform::Ease::OutCubic))
        .Join(platform::TweenScale(transform, _newScale, FlySeconds).SetEase(platform::Ease::OutCubic))
        .OnComplete([this] {
            CollectedFinishedEvent.Raise();
            if (_keptOnArrival) {
                // Cleared so that the next Collect is not ignored. An object about to be destroyed
                // keeps the flag and cannot start another flight.
                _flying = false;
                GetGameObject().SetActive(false);
            } else {
                platform::Engine::Current().Destroy(GetGameObject());
            }
        });
}
