#pragma once
#include <functional>
#include <memory>
#include <string>

#include "framework/utilities/FloatRange.h"
#include "platform/core/Routine.h"

namespace KeldoGames {

// A general-purpose timer: an optional delay, then an interval (fixed, or drawn
// from a FloatRange for every cycle), repeated a number of times or for ever.
// Callbacks come at the end of the delay, at a throttled rate while an interval
// runs, at the end of each repeated cycle, and at completion.
//
// Timers are shared objects advanced once per frame by the scene's TimerUpdater,
// which holds a strong reference to every running timer: a fire-and-forget timer
// (DelayedCallback) lives until it completes. Without a TimerUpdater in the scene
// timers never advance.
//
// Callbacks run inside the pump's walk and may start, pause, restart or reset any
// timer, their own included: registration changes are deferred to the next frame.
// Control calls made when not allowed do nothing and still return the timer.
class KeldoTimer : public std::enable_shared_from_this<KeldoTimer> {
    struct PassKey {
        explicit PassKey() = default;
    };

public:
    using Callback = std::function<void()>;

    // Builders; none of them starts the timer.
    static std::shared_ptr<KeldoTimer> Make(float interval, float delay, int repeatCount = 0,
                                            float updateEventInterval = 0.0f,
                                            bool isTimeScaleIndependent = false);
    static std::shared_ptr<KeldoTimer> Make(FloatRange intervalRange, float delay, int repeatCount = 0,
                                            float updateEventInterval = 0.0f,
                                            bool isTimeScaleIndependent = false);

    // On game time; started when autoStart.
    static std::shared_ptr<KeldoTimer> Create(float interval, float delay, int repeatCount = 0,
                                              bool autoStart = true, float updateEventInterval = 0.0f);
    static std::shared_ptr<KeldoTimer> Create(FloatRange intervalRange, float delay, int repeatCount = 0,
                                              bool autoStart = true, float updateEventInterval = 0.0f);
    // No delay, no repeat, game time, not started.
    static std::shared_ptr<KeldoTimer> Create(float interval);
    static std::shared_ptr<KeldoTimer> Create(FloatRange intervalRange);

    // A started timer that calls `callback` once `delay` seconds have passed.
    // The caller need not keep it.
    static std::shared_ptr<KeldoTimer> DelayedCallback(float delay, Callback callback,
                                                       bool isTimeScaleIndependent = false);

    KeldoTimer(PassKey, float interval, float delay, int repeatCount, float updateEventInterval,
               bool isTimeScaleIndependent);
    KeldoTimer(PassKey, FloatRange intervalRange, float delay, int repeatCount, float updateEventInterval,
               bool isTimeScaleIndependent);
    KeldoTimer(const KeldoTimer&) = delete;
    KeldoTimer& operator=(const KeldoTimer&) = delete;

    const std::string& Name() const { return _name; }
    KeldoTimer& SetName(std::string name);

    // Fluent set-up.
    KeldoTimer& SetDelay(float delay);
    KeldoTimer& SetInterval(float interval);
    KeldoTimer& AddInterval(float interval);
    // Stores the range and draws a new interval; leaves UseIntervalRange alone.
    KeldoTimer& SetIntervalRange(FloatRange intervalRange);
    KeldoTimer& SetTimeScaleIndependent(bool isTimeScaleIndependent);
    // Takes effect at the next Start, Restart or Reset.
    KeldoTimer& SetRepeatCount(int repeatCount);
    void SetUseIntervalRange(bool useIntervalRange) { _useIntervalRange = useIntervalRange; }
    // Each replaces the previous callback of its kind.
    KeldoTimer& OnDelayComplete(Callback callback);
    KeldoTimer& OnComplete(Callback callback);
    KeldoTimer& OnRepeatStepComplete(Callback callback);
    KeldoTimer& OnUpdate(Callback callback);

    // Start: when neither started nor completed; keeps the elapsed time but
    // takes a fresh repeat count. Pause: when started and not completed.
    // Resume: like Start but keeps the repeat count. Restart: always; from zero,
    // running. Reset: always; from zero, stopped.
    KeldoTimer& Start();
    KeldoTimer& Pause();
    KeldoTimer& Resume();
    KeldoTimer& Restart();
    KeldoTimer& Reset();

    // One frame; called by the TimerUpdater only.
    void Update(float deltaTime);
    // The delay step of Update; true when it settled this frame.
    bool HandleDelayState(float deltaTime);

    // What WaitForDelayComplete and WaitForComplete return: a wait condition a
    // routine can co_await. It reads its flag when made and once per frame;
    // after a frame that began with the flag set, it ends. So it always waits at
    // least one frame and ends one frame after it first sees the flag. It holds
    // the timer, which stays alive while something waits on it.
    class WaitInstruction final : public platform::CustomYieldInstruction {
    public:
        WaitInstruction(std::shared_ptr<const KeldoTimer> timer, bool (*isDone)(const KeldoTimer&));
        bool KeepWaiting() override;

    private:
        std::shared_ptr<const KeldoTimer> _timer;
        bool (*_isDone)(const KeldoTimer&);
        bool _sawDone;
    };

    // co_await timer->WaitForDelayComplete();  the delay is over.
    WaitInstruction WaitForDelayComplete();
    // co_await timer->WaitForComplete();  completed, or repeating for ever.
    WaitInstruction WaitForComplete();

    float ElapsedTimeWithDelay() const;
    float ElapsedTime() const;
    float NormalizedElapsedTime() const;
    float LeftTime() const { return _interval - ElapsedTime(); }
    float Interval() const { return _interval; }
    float Delay() const { return _delay; }
    FloatRange IntervalRange() const { return _intervalRange; }
    bool UseIntervalRange() const { return _useIntervalRange; }
    float UpdateEventInterval() const { return _updateEventInterval; }
    int RepeatCount() const { return _repeatCount; }
    bool IsStarted() const { return _isStarted; }
    bool IsCompleted() const { return _isCompleted; }
    bool IsDelayCompleted() const { return _isDelayCompleted; }
    bool IsTimeScaleIndependent() const { return _isTimeScaleIndependent; }
    bool IsInfiniteRepeat() const { return _currentRepeatCount == -1; }
    // Repeats done so far; stays 0 for an endless timer.
    int CycleCount() const { return _repeatCount - _currentRepeatCount; }

    // "Name: T IsStarted: False  IsCompleted: False ElapsedTime:0"
    std::string ToString() const;

private:
    bool HandleUpdateState(float deltaTime);
    bool HandleRepeatState();
    void Complete();
    void Register();
    void Unregister();
    static void Invoke(const Callback& callback);

    // Designer-set fields.
    std::string _name;
    float _interval = 0.0f;
    FloatRange _intervalRange{0.1f, 10.0f};
    float _delay = 0.0f;
    int _repeatCount = 0;
    float _updateEventInterval = 0.0f;
    bool _isTimeScaleIndependent = false;
    bool _useIntervalRange = false;

    float _elapsedTimeWithDelay = 0.0f;
    bool _isStarted = false;
    bool _isCompleted = false;
    bool _isDelayCompleted = false;

    Callback _delayCompleteCallback;
    Callback _timerCompleteCallback;
    Callback _repeatStepCompleteCallback;
    Callback _timerUpdateCallback;

    float _lastUpdateCallElapsedTime = 0.0f;
    int _currentRepeatCount = 0;
};

}  // namespace KeldoGames
