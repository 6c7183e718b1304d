#pragma once
#include <memory>
#include <vector>

#include "framework/utilities/Singleton.h"

namespace KeldoGames {

class KeldoTimer;

// The scene's timer pump: advances every running KeldoTimer once per frame, on
// the unscaled frame time for time-scale independent timers and on game time
// for the rest. Place one in the scene; the framework does not create it.
//
// Registration is safe while the list is walked: removals are requests applied
// at the start of the next frame, and a timer added during the walk sits behind
// the walk's end, so it first advances in the next frame.
class TimerUpdater : public Singleton<TimerUpdater> {
public:
    TimerUpdater();

    // Appends the timer unless it is already there; cancels its pending removal.
    void RegisterTimer(std::shared_ptr<KeldoTimer> timer);
    // Asks for the timer to be dropped at the start of the next frame.
    void UnregisterTimer(const KeldoTimer& timer);

    // One frame of the pump with the given scaled and unscaled frame times;
    // Update() calls it with the engine's.
    void Pump(float deltaTime, float unscaledDeltaTime);

    // Registered timers in registration order, and pending removals.
    const std::vector<std::shared_ptr<KeldoTimer>>& Timers() const { return _timers; }
    const std::vector<std::shared_ptr<KeldoTimer>>& RemoveTimerRequests() const { return _removeTimerRequests; }

    void Update() override;

private:
    std::vector<std::shared_ptr<KeldoTimer>> _timers;
    std::vector<std::shared_ptr<KeldoTimer>> _removeTimerRequests;
};

}  // namespace KeldoGames
