#pragma once

#include "platform/core/Component.h"

namespace KeldoGames {

// Drives the tweens set to manual update at a coarser step than the frame
// rate: once more than `_interval` seconds of game time have gathered, the
// next frame hands them all at once to the manual tweens.
class TweenManualUpdater : public platform::Component {
public:
    // Designer range 0.016 to 5 seconds; values outside are clamped.
    void SetInterval(float seconds);
    float GetInterval() const { return _interval; }
    float GetDeltaTime() const { return _deltaTime; }

    void Update() override;

private:
    float _interval = 0.016f;
    float _deltaTime = 0.0f;          // game time gathered since the last manual update
    float _unscaledDeltaTime = 0.0f;  // real time gathered over the same frames
};

}  // namespace KeldoGames
