/*
 * Starts one endless back-and-forth tween from the starting local position; a _direction longer
 * than 1 lengthens the travel beyond _moveAmount.
 */
#include "kit/feedback/FloatingAnimation.h"

#include "platform/tween/TransformTweens.h"

namespace KeldoGames::Kit {

void FloatingAnimation::Start() {
    platform::Transform& t = GetTransform();
    _tween = platform::TweenLocalMove(t, t.GetLocalPosition() + _direction * _moveAmount, _stepDuration)
                 .SetEase(_easeType)
                 .SetLoops(-1, platform::LoopType::Yoyo);
}

}  // namespace KeldoGames::Kit
