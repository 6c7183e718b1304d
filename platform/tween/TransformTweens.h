#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/tween/Tween.h"

namespace platform {

class Transform;
class TweenManager;

// Tweens of a transform, made in the current TweenManager (or the one given).
// Each tween's target is the transform, so TweenManager::Kill(&transform)
// stops them, and each is linked to the transform's object: once the object
// is destroyed the tween kills itself on its next step without touching the
// freed transform. Rotations take the shorter way to the end rotation; the
// Euler forms take angles in degrees, in the engine's Euler convention.
Tween TweenMove(Transform& transform, const glm::vec3& to, float duration);
Tween TweenMoveX(Transform& transform, float to, float duration);
Tween TweenMoveY(Transform& transform, float to, float duration);
Tween TweenMoveZ(Transform& transform, float to, float duration);
Tween TweenLocalMove(Transform& transform, const glm::vec3& to, float duration);
Tween TweenLocalMoveX(Transform& transform, float to, float duration);
Tween TweenLocalMoveY(Transform& transform, float to, float duration);
Tween TweenLocalMoveZ(Transform& transform, float to, float duration);
// Local scale.
Tween TweenScale(Transform& transform, const glm::vec3& to, float duration);
Tween TweenScale(Transform& transform, float to, float duration);
Tween TweenRotate(Transform& transform, const glm::vec3& toEulerDegrees, float duration);
Tween TweenRotateQuaternion(Transform& transform, const glm::quat& to, float duration);
Tween TweenLocalRotate(Transform& transform, const glm::vec3& toEulerDegrees, float duration);
Tween TweenLocalRotateQuaternion(Transform& transform, const glm::quat& to, float duration);

}  // namespace platform
