/*
 * Counts frame time through a delay and then an interval that may repeat, calling back at each
 * stage. Timers are built as shared pointers because Register hands shared_from_this() to the
 * TimerUpdater. Starting, resuming and restarting register the timer; pausing, resetting and
 * completing unregister it. One counter, _elapsedTimeWithDelay, holds the position, and Update
 * offers each frame to the delay, interval and repeat handlers in turn; when none takes it, the
 * timer completes.
 */
#include "framework/timers/KeldoTimer.h"

#include <algorithm>
#include <utility>

#include "framework/serialization/DoubleText.h"
#include "framework/timers/TimerUpdater.h"

namespace KeldoGames {

std::shared_ptr<KeldoTimer> KeldoTimer::Make(float interval, float delay, int repeatCount,
                                             float updateEventInterval, bool isTimeScaleIndependent) {
    return std::make_shared<KeldoTimer>(PassKey{}, interval, delay, repeatCount, updateEventInterval,
                                        isTimeScaleIndependent);
}

std::shared_ptr<KeldoTimer> KeldoTimer::Make(FloatRange intervalRange, float delay, int repeatCount,
                                             float updateEventInterval, bool isTimeScaleIndependent) {
    return std::make_shared<KeldoTimer>(PassKey{}, intervalRange, delay, repeatCount, updateEventInterval,
                                        isTimeScaleIndependent);
}

std::shared_ptr<KeldoTimer> KeldoTimer::Create(float interval, float delay, int repeatCount, bool autoStart,
                                               float updateEventInterval) {
    auto timer = Make(interval, delay, repeatCount, updateEventInterval, false);
    if (autoStart) timer->Start();
    return timer;
}

std::shared_ptr<KeldoTimer> KeldoTimer::Create(FloatRange intervalRange, float delay, int repeatCount,
                                               bool autoStart, float updateEventInterval) {
    auto timer = Make(intervalRange, delay, repeatCount, updateEventInterval, false);
    if (autoStart) timer->Start();
    return timer;
}

std::shared_ptr<KeldoTimer> KeldoTimer::Create(float interval) { return Make(interval, 0.0f); }

std::shared_ptr<KeldoTimer> KeldoTimer::Create(FloatRange intervalRange) { return Make(intervalRange, 0.0f); }

std::shared_ptr<KeldoTimer> KeldoTimer::DelayedCallback(float delay, Callback callback,
                                                        bool isTimeScaleIndependent) {
    // A zero interval without repeats leaves only the delay. With a delay of 1 and frames of 0.4,
    // the third update ends the delay and the fourth calls the callback.
    auto timer = Make(0.0f, delay, 0, 0.0f, isTimeScaleIndependent);
    timer->OnComplete(std::move(callback)).Start();
    return timer;
}

KeldoTimer::KeldoTimer(PassKey, float interval, float delay, int repeatCount, float updateEventInterval,
                       bool isTimeScaleIndependent)
    : _interval(interval),
      _delay(delay),
      _repeatCount(repeatCount),
      _updateEventInterval(updateEventInterval),
      _isTimeScaleIndependent(isTimeScaleIndependent),
      _currentRepeatCount(repeatCount) {}

KeldoTimer::KeldoTimer(PassKey key, FloatRange intervalRange, float delay, int repeatCount,
                       float updateEventInterval, bool isTimeScaleIndependent)
    : KeldoTimer(key, intervalRange.RandomValueInRange(), delay, repeatCount, updateEventInterval,
                 isTimeScaleIndependent) {
    // The delegated constructor has already drawn the first interval; the range is kept so that
    // each repeat can draw a new one.
    _intervalRange = intervalRange;
    _useIntervalRange = true;
}

KeldoTimer& KeldoTimer::SetName(std::string name) {
    _name = std::move(name);
    return *this;
}

KeldoTimer& KeldoTimer::SetDelay(float delay) {
    _delay = delay;
    return *this;
}

// Affects a running cycle too, since the handlers read _interval on every update.
KeldoTimer& KeldoTimer::SetInterval(float interval) {
    _interval = interval;
    return *this;
}

KeldoTimer& KeldoTimer::AddInterval(float interval) {
    _interval += interval;
    return *this;
}

KeldoTimer& KeldoTimer::SetIntervalRange(FloatRange intervalRange) {
    _intervalRange = intervalRange;
    _interval = _intervalRange.RandomValueInRange();
    return *this;
}

KeldoTimer& KeldoTimer::SetTimeScaleIndependent(bool isTimeScaleIndependent) {
    _isTimeScaleIndependent = isTimeScaleIndependent;
    return *this;
}

// Changes the configured count only. The running countdown takes it over at the next Start,
// Restart or Reset, not at Resume.
KeldoTimer& KeldoTimer::SetRepeatCount(int repeatCount) {
    _repeatCount = repeatCount;
    return *this;
}

KeldoTimer& KeldoTimer::OnDelayComplete(Callback callback) {
    _delayCompleteCallback = std::move(callback);
    return *this;
}

KeldoTimer& KeldoTimer::OnComplete(Callback callback) {
    _timerCompleteCallback = std::move(callback);
    return *this;
}

KeldoTimer& KeldoTimer::OnRepeatStepComplete(Callback callback) {
    _repeatStepCompleteCallback = std::move(callback);
    return *this;
}

KeldoTimer& KeldoTimer::OnUpdate(Callback callback) {
    _timerUpdateCallback = std::move(callback);
    return *this;
}

KeldoTimer& KeldoTimer::Start() {
    // A completed timer stays completed until Restart or Reset, and a running one is not
    // registered again.
    if (_isCompleted || _isStarted) return *this;
    _isStarted = true;
    // After a Pause this refills the repeat count, whereas Resume keeps what was left. Both keep
    // the elapsed time.
    _currentRepeatCount = _repeatCount;
    Register();
    return *this;
}

KeldoTimer& KeldoTimer::Pause() {
    if (!_isStarted || _isCompleted) return *this;
    _isStarted = false;
    Unregister();
    return *this;
}

KeldoTimer& KeldoTimer::Resume() {
    if (_isCompleted || _isStarted) return *this;
    _isStarted = true;
    Register();
    return *this;
}

KeldoTimer& KeldoTimer::Restart() {
    // A running timer is taken out first, so that the Register below does not add it a second
    // time.
    Unregister();
    _elapsedTimeWithDelay = 0.0f;
    _lastUpdateCallElapsedTime = 0.0f;
    _isStarted = true;
    _isCompleted = false;
    _isDelayCompleted = false;
    _currentRepeatCount = _repeatCount;
    Register();
    return *this;
}

// Clears the same progress as Restart but leaves the timer stopped and unregistered.
KeldoTimer& KeldoTimer::Reset() {
    Unregister();
    _elapsedTimeWithDelay = 0.0f;
    _lastUpdateCallElapsedTime = 0.0f;
    _isStarted = false;
    _isCompleted = false;
    _isDelayCompleted = false;
    _currentRepeatCount = _repeatCount;
    return *this;
}

// Every step tests the elapsed time from before this frame's increase, so the
// delay callback comes in the frame whose increase crosses the delay's end, and
// a repeat or the completion in the first frame that starts past the interval.
void KeldoTimer::Update(float deltaTime) {
    // The order matters: a handler that returns true has used up the frame, and the later stages
    // are not tried.
    if (!HandleDelayState(deltaTime) && !HandleUpdateState(deltaTime) && !HandleRepeatState()) {
        Complete();
    }
    // The time freezes on completion. If the completion callback restarted the timer, it is no
    // longer completed and this frame counts towards the new run.
    if (!_isCompleted) _elapsedTimeWithDelay += deltaTime;
}

bool KeldoTimer::HandleDelayState(float deltaTime) {
    const float e = _elapsedTimeWithDelay;
    // A delay of 0 still passes this test at elapsed 0, so the first update with positive time
    // ends the delay and the interval is handled from the next one.
    if (_isDelayCompleted || e < 0.0f || e > _delay) return false;
    const float next = e + deltaTime;
    if (next >= 0.0f && next <= _delay) return true;
    // Set before the callback: if that restarts the timer, the flag it cleared must stay cleared.
    _isDelayCompleted = true;
    Invoke(_delayCompleteCallback);
    return true;
}

bool KeldoTimer::HandleUpdateState(float deltaTime) {
    const float e = _elapsedTimeWithDelay;
    // Both ends belong to the interval: with delay 1 and interval 2, an update that begins at
    // exactly 3 is still inside.
    const bool inInterval = _delay <= e && e <= _delay + _interval;
    // At most one call per update. From 0, with an event interval of 0.5 and frames of 0.2, the
    // sum reaches 0.6 after three updates; the fourth calls back and carries 0.1 over.
    if (inInterval && _lastUpdateCallElapsedTime >= _updateEventInterval) {
        // The remainder carries over, so a throttled callback keeps its average rate.
        _lastUpdateCallElapsedTime -= _updateEventInterval;
        Invoke(_timerUpdateCallback);
    }
    // Added outside the interval too, so a frame spent on a repeat still counts towards the next
    // call.
    _lastUpdateCallElapsedTime += deltaTime;
    return inInterval;
}

bool KeldoTimer::HandleRepeatState() {
    // -1 repeats without end. A count of 2 gives three cycles: two end with the repeat callback,
    // the third with completion.
    if (_currentRepeatCount != -1 && _currentRepeatCount <= 0) return false;
    // The overshoot carries into the next cycle; the delay is not repeated.
    _elapsedTimeWithDelay -= _interval;
    if (_currentRepeatCount != -1) --_currentRepeatCount;
    Invoke(_repeatStepCompleteCallback);
    // Drawn only now because the subtraction above needs the length of the cycle that just ended.
    // The draw also replaces an interval set by the callback.
    if (_useIntervalRange) _interval = _intervalRange.RandomValueInRange();
    return true;
}

void KeldoTimer::Complete() {
    // The state is settled before the callback runs, so a Restart or Reset made inside it is not
    // undone here.
    Unregister();
    _isCompleted = true;
    Invoke(_timerCompleteCallback);
}

void KeldoTimer::Register() {
    // Without an updater nothing is registered, though the timer still reads as started.
    if (TimerUpdater* updater = TimerUpdater::Instance()) updater->RegisterTimer(shared_from_this());
}

void KeldoTimer::Unregister() {
    if (TimerUpdater* updater = TimerUpdater::Instance()) updater->UnregisterTimer(*this);
}

void KeldoTimer::Invoke(const Callback& callback) {
    if (callback) callback();
}

// The shared pointer keeps the timer alive for as long as something waits on it.
KeldoTimer::WaitInstruction::WaitInstruction(std::shared_ptr<const KeldoTimer> timer,
                                             bool (*isDone)(const KeldoTimer&))
    : _timer(std::move(timer)), _isDone(isDone), _sawDone(_isDone(*_timer)) {}

bool KeldoTimer::WaitInstruction::KeepWaiting() {
    // Answers from the previous poll, so the wait lasts one poll beyond the one that first sees
    // the condition. Once seen, it holds even if the timer is restarted.
    if (_sawDone) return false;
    _sawDone = _isDone(*_timer);
    return true;
}

KeldoTimer::WaitInstruction KeldoTimer::WaitForDelayComplete() {
    return {shared_from_this(), [](const KeldoTimer& t) { return t._isDelayCompleted; }};
}

KeldoTimer::WaitInstruction KeldoTimer::WaitForComplete() {
    // A timer that repeats without end counts as done, as waiting for its completion would never
    // finish.
    return {shared_from_this(), [](const KeldoTimer& t) { return t._isCompleted || t.IsInfiniteRepeat(); }};
}

float KeldoTimer::ElapsedTimeWithDelay() const { return std::max(0.0f, _elapsedTimeWithDelay); }

// Stays 0 during the delay and measures the current cycle only, since each repeat subtracts the
// interval.
float KeldoTimer::ElapsedTime() const { return std::max(0.0f, _elapsedTimeWithDelay - _delay); }

float KeldoTimer::NormalizedElapsedTime() const {
    // A zero-length interval is done as soon as any of it has elapsed (instead
    // of dividing by zero).
    if (_interval <= 0.0f) return ElapsedTime() > 0.0f ? 1.0f : 0.0f;
    // Elapsed time can overshoot before the next update handles it: 2.1 of an interval of 2 is
    // reported as 1.
    return std::clamp(ElapsedTime() / _interval, 0.0f, 1.0f);
}

std::string KeldoTimer::ToString() const {
    char number[32];
    // The end of the number is taken from result.ptr, not from a terminating zero.
    const auto result = Serialization::DoubleText::ToChars(number, number + sizeof number, ElapsedTime());
    const auto flag = [](bool value) { return value ? "True" : "False"; };
    return "Name: " + _name + " IsStarted: " + flag(_isStarted) + "  IsCompleted: " + flag(_isCompleted) +
           " ElapsedTime:" + std::string(number, result.ptr);
}

}  // namespace KeldoGames
