/*
 * Steps the tweens from the engine's frame clock.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/core/Engine.h"

namespace platform {

void TweenSystem::OnAfterRoutines() {
    const FrameClock& clock = Engine::Current().Clock();
    // Needs both times, since tweens may ignore time scale.
    _tweens.Update(clock.deltaTime, clock.unscaledDeltaTime);
}

}  // namespace platform
