#pragma once
#include <memory>

#include "game/powerups/WaitForTimeStopHandler.h"
#include "platform/core/Routine.h"

// A cooldown on the game clock that a stop handle can end early. The power-up
// icons read how much of it is left. It is finished for good at its first test
// at or past its end, or its first test after the handle was stopped; only
// then does a stop show in RemainedTime.
class WaitForTimeWithStopHandler : public platform::CustomYieldInstruction {
public:
    // The handle is required; the wait shares it with whoever may stop it.
    WaitForTimeWithStopHandler(float seconds, std::shared_ptr<const WaitForTimeStopHandler> stopHandler);

    bool KeepWaiting() override;

    // Seconds left; 0 once finished.
    float RemainedTime() const;
    // Share of the wait left: 1 at construction down to 0; 0 once finished.
    float RemainedTime01() const;

private:
    float _creationTime;
    float _waitingSeconds;
    std::shared_ptr<const WaitForTimeStopHandler> _stopHandler;
    bool _isFinished = false;
};
