#include "game/flow/FocusPauseController.h"

#include "platform/core/Input.h"
#include "platform/core/Time.h"

void FocusPauseController::Update() {
    const bool focused = platform::Input::HasFocus();
    if (!focused && !_paused) Pause();
    else if (focused && _paused) Resume();
}

void FocusPauseController::Pause() {
    _paused = true;
    _timeScaleBefore = platform::Time::TimeScale();
    platform::Time::SetTimeScale(0.0f);
    if (_mute) _mute(true);
}

void FocusPauseController::Resume() {
    _paused = false;
    platform::Time::SetTimeScale(_timeScaleBefore);
    if (_mute) _mute(false);
}

// A scene closed while paused must not leave the next one frozen and silent.
void FocusPauseController::OnDestroy() {
    if (_paused) Resume();
}
