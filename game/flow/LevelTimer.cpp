/*
 * Runs the level countdown on a one-second coroutine clock that is started once and then gated by
 * a flag, so starting and stopping play only switches the counting on and off. Loading a level
 * refills the time from the current level data. Each refill or counted second redraws the text and
 * picks the normal or the warning look.
 */
#include "game/flow/LevelTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Text.h"

void LevelTimer::Configure(platform::Text* timerField, platform::Transform* scalable, const Settings& settings) {
    _timerField = timerField;
    _scalable = scalable ? &scalable->GetGameObject() : nullptr;
    _settings = settings;
}

void LevelTimer::Awake() {
    Singleton::Awake();
    // Taken before any redraw can tint the text; Configure must have set the field by now.
    if (_timerField) _defaultColor = _timerField->color;
}

void LevelTimer::OnEnable() {
    // The one-second clock runs freely from the first enable for the timer's
    // whole life; starting play does not restart it.
    if (_countdownStarted) return;
    _countdownStarted = true;
    StartRoutine(Countdown());
}

platform::Routine LevelTimer::Countdown() {
    for (;;) {
        co_await platform::WaitForSeconds(1.0f);
        // Ticks while stopped are dropped. The clock is not aligned with StartTimer, so the first
        // second counted may be shorter than a full one.
        if (!_isStarted) continue;
        _time = std::max(_time - 1.0f, 0.0f);
        if (_time == 0.0f) {
            ExpireEvent.Raise();
            _isStarted = false;
        }
        RefreshText();
    }
}

void LevelTimer::ResetTimer() {
    // Needs a loaded level, as the data pointer is dereferenced; whether the timer counts is left
    // unchanged.
    _time = static_cast<float>(LevelManager::Instance()->CurrentLevelData().time);
    RefreshText();
}

std::string LevelTimer::FormatTime(float seconds) {
    const long total = std::max(0L, std::lround(std::nearbyint(seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

void LevelTimer::RefreshText() {
    if (_timerField) _timerField->SetText(FormatTime(_time));
    const float rounded = std::nearbyint(_time);
    // With the default threshold of 10, 11 still looks normal and 10 already warns.
    if (rounded > static_cast<float>(_settings.dangerousThreshold)) {
        if (_timerField) _timerField->color = _defaultColor;
        StopPulse();
    } else {
        if (_timerField) _timerField->color = _settings.dangerousColor;
        // Called again at each counted second, giving one beat per tick: 0.2 s up and 0.2 s down
        // by default.
        StartPulse();
    }
}

void LevelTimer::StartPulse() {
    if (!_scalable) return;
    _scaleAnimation.Kill(false);
    platform::Transform& t = _scalable->GetTransform();
    _scaleAnimation = platform::Tweens::Sequence();
    _scaleAnimation.Append(platform::TweenScale(t, _settings.scaleAnimationSize, _settings.scaleAnimationDuration))
        .Append(platform::TweenScale(t, 1.0f, _settings.scaleAnimationDuration));
}

void LevelTimer::StopPulse() {
    // The check keeps the redraws above the threshold from starting a new scale tween every
    // second.
    if (!_scalable || !_scaleAnimation.IsActive()) return;
    _scaleAnimation.Kill(false);
    platform::TweenScale(_scalable->GetTransform(), 1.0f, _settings.scaleAnimationDuration);
}
