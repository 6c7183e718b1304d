#include "framework/timers/TimerUpdater.h"

#include <algorithm>

#include "framework/timers/KeldoTimer.h"
#include "framework/utilities/ListUtility.h"
#include "platform/core/Time.h"

namespace KeldoGames {

TimerUpdater::TimerUpdater() {
    _timers.reserve(5);
    _removeTimerRequests.reserve(5);
}

void TimerUpdater::RegisterTimer(std::shared_ptr<KeldoTimer> timer) {
    if (!timer) return;
    const auto pending = std::find(_removeTimerRequests.begin(), _removeTimerRequests.end(), timer);
    if (pending != _removeTimerRequests.end()) _removeTimerRequests.erase(pending);
    if (std::find(_timers.begin(), _timers.end(), timer) == _timers.end()) _timers.push_back(std::move(timer));
}

void TimerUpdater::UnregisterTimer(const KeldoTimer& timer) {
    const auto same = [&timer](const std::shared_ptr<KeldoTimer>& t) { return t.get() == &timer; };
    if (std::any_of(_removeTimerRequests.begin(), _removeTimerRequests.end(), same)) return;
    // Only a registered timer can be asked out; the request holds it until then.
    const auto registered = std::find_if(_timers.begin(), _timers.end(), same);
    if (registered != _timers.end()) _removeTimerRequests.push_back(*registered);
}

void TimerUpdater::Pump(float deltaTime, float unscaledDeltaTime) {
    if (!_removeTimerRequests.empty()) {
        for (const auto& request : _removeTimerRequests) {
            const auto found = std::find(_timers.begin(), _timers.end(), request);
            if (found != _timers.end()) _timers.erase(found);
        }
        _removeTimerRequests.clear();
    }
    // The bound is taken once: timers started by callbacks wait for next frame.
    ListUtility::Iterate(_timers, [deltaTime, unscaledDeltaTime](const std::shared_ptr<KeldoTimer>& slot) {
        // Keep the timer itself, not the slot: a callback may grow the list and
        // move the slots.
        KeldoTimer* timer = slot.get();
        timer->Update(timer->IsTimeScaleIndependent() ? unscaledDeltaTime : deltaTime);
    });
}

void TimerUpdater::Update() { Pump(platform::Time::DeltaTime(), platform::Time::UnscaledDeltaTime()); }

}  // namespace KeldoGames
