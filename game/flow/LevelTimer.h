#pragma once
#include <string>

#include "framework/utilities/Singleton.h"
#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/tween/Sequence.h"

namespace platform {
class GameObject;
class Text;
class Transform;
}  // namespace platform

// Counts the level's time down in whole seconds ("m:ss"), warns in a colour
// and pulses near the end, and raises ExpireEvent at 0 while counting.
class LevelTimer : public KeldoGames::Singleton<LevelTimer> {
public:
    platform::Event<> ExpireEvent;

    struct Settings {
        int dangerousThreshold = 10;
        platform::Color dangerousColor{0.95f, 0.2f, 0.2f, 1.0f};
        float scaleAnimationSize = 1.25f;
        float scaleAnimationDuration = 0.2f;
    };
    void Configure(platform::Text* timerField, platform::Transform* scalable, const Settings& settings);

    void ResetTimer();
    void StartTimer() { _isStarted = true; }
    void StopTimer() { _isStarted = false; }
    bool IsStarted() const { return _isStarted; }
    float RemainingTime() const { return _time; }

    // "m:ss" of whole seconds, halves to even: 75 gives 1:15, 9 gives 0:09.
    static std::string FormatTime(float seconds);

    void Awake() override;
    void OnEnable() override;

private:
    platform::Routine Countdown();
    void RefreshText();
    void StartPulse();
    void StopPulse();

    Settings _settings;
    platform::Ref<platform::Text> _timerField;
    platform::Ref<platform::GameObject> _scalable;  // the object that pulses
    platform::Sequence _scaleAnimation;
    platform::Color _defaultColor;
    float _time = 0.0f;
    bool _isStarted = false;
    bool _countdownStarted = false;
};
