#pragma once
#include <functional>

#include "platform/core/Component.h"

// Pauses the game while the window is in the background: the time scale goes
// to 0 and the sound is muted; both come back as they were with the focus.
class FocusPauseController : public platform::Component {
public:
    using MuteHandler = std::function<void(bool muted)>;

    // How the sound is muted and unmuted; without one only time stops.
    void SetMuteHandler(MuteHandler handler) { _mute = std::move(handler); }
    bool IsPaused() const { return _paused; }

    void Update() override;
    void OnDestroy() override;

private:
    void Pause();
    void Resume();

    MuteHandler _mute;
    bool _paused = false;
    float _timeScaleBefore = 1.0f;
};
