#include "framework/utilities/TweenManualUpdater.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace KeldoGames {

void TweenManualUpdater::SetInterval(float seconds) {
    _interval = seconds >= 0.016f ? std::min(seconds, 5.0f) : 0.016f;  // NaN -> the minimum
}

void TweenManualUpdater::Update() {
    // The check comes before this frame's time is added, so the update lands
    // in the frame after the gathered time first exceeds the interval.
    if (_interval < _deltaTime) {
        // Real time is gathered like game time: handing over only this frame's
        // would run unscaled manual tweens slower than the clock.
        platform::Tweens::ManualUpdate(_deltaTime, _unscaledDeltaTime);
        _deltaTime = 0.0f;
        _unscaledDeltaTime = 0.0f;
    }
    _deltaTime += platform::Time::DeltaTime();
    _unscaledDeltaTime += platform::Time::UnscaledDeltaTime();
}

}  // namespace KeldoGames
