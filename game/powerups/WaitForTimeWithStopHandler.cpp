/*
 * Measures a wait from its construction, not from the first test; KeepWaiting sets the finished
 * flag that the remaining-time methods read.
 */
#include "game/powerups/WaitForTimeWithStopHandler.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Time.h"

WaitForTimeWithStopHandler::WaitForTimeWithStopHandler(float seconds,
                                                       std::shared_ptr<const WaitForTimeStopHandler> stopHandler)
    : _creationTime(platform::Time::GetTime()), _waitingSeconds(seconds), _stopHandler(std::move(stopHandler)) {
    assert(_stopHandler && "WaitForTimeWithStopHandler needs a stop handle");
}

bool WaitForTimeWithStopHandler::KeepWaiting() {
    const bool stopped = _stopHandler && _stopHandler->IsStopped();
    // A 2 s wait made at time 10 holds until 12; a stop at 10.5 ends it at the next test. A null
    // handle counts as not stopped.
    if (platform::Time::GetTime() < _creationTime + _waitingSeconds && !stopped) return true;
    _isFinished = true;
    return false;
}

float WaitForTimeWithStopHandler::RemainedTime() const {
    if (_isFinished) return 0.0f;
    return std::max(_creationTime + _waitingSeconds - platform::Time::GetTime(), 0.0f);
}

float WaitForTimeWithStopHandler::RemainedTime01() const {
    // A wait of no length has nothing left to show (instead of 0 / 0).
    if (!(_waitingSeconds > 0.0f)) return 0.0f;
    return RemainedTime() / _waitingSeconds;
}
