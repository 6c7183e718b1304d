#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/tween/TweenManager.h"

namespace platform {

// The tween runtime as a part of the frame loop: steps the engine's tweens
// after Update and the routines, before LateUpdate. An engine gets one at its
// first tween (TweenManager::Current()), as it gets its physics at its first
// collider, so the core knows nothing of tweens.
class TweenSystem : public EngineSystem {
public:
    TweenManager& Manager() { return _tweens; }
    void OnAfterRoutines() override;

private:
    TweenManager _tweens;
};

}  // namespace platform
