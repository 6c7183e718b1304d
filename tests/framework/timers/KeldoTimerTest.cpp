#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/timers/KeldoTimer.h"
#include "framework/timers/TimerUpdater.h"
#include "platform/core/Engine.h"

using KeldoGames::FloatRange;
using KeldoGames::KeldoTimer;
using KeldoGames::TimerUpdater;
using platform::Engine;
using platform::EngineConfig;
using platform::Time;

namespace {

// A headless engine with a TimerUpdater in its scene, stepping frames of a
// chosen length, and a log of "frame event" lines written by callbacks.
class TimerTest : public testing::Test {
protected:
    void Build(float frameSeconds = 0.5f, bool withUpdater = true) {
        EngineConfig config;
        config.fixedFrameDelta = frameSeconds;
        config.seed = 7;
        engine = std::make_unique<Engine>(config);
        engine->Clock().maximumDeltaTime = 10.0f;  // let long test frames reach the game clock
        if (withUpdater) updater = &engine->CreateGameObject("timers").AddComponent<TimerUpdater>();
    }

    KeldoTimer::Callback Record(std::string what) {
        return [this, what] { log.push_back(std::to_string(Time::FrameCount()) + " " + what); };
    }

    std::shared_ptr<KeldoTimer> Logged(std::shared_ptr<KeldoTimer> timer) {
        timer->OnDelayComplete(Record("delay"))
            .OnUpdate(Record("update"))
            .OnRepeatStepComplete(Record("repeat"))
            .OnComplete(Record("complete"));
        return timer;
    }

    std::unique_ptr<Engine> engine;
    TimerUpdater* updater = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(TimerTest, OneCycleCallsDelayUpdatesAndCompletionInTheirFrames) {
    Build(0.5f);
    auto timer = Logged(KeldoTimer::Create(1.0f, 0.0f));
    engine->RunFrames(6);
    // The interval's end is included: updates at elapsed 0.5 and 1.0.
    EXPECT_EQ(log, (Log{"1 delay", "2 update", "3 update", "4 complete"}));
    EXPECT_TRUE(timer->IsCompleted());
    EXPECT_TRUE(timer->IsStarted());
    EXPECT_FLOAT_EQ(timer->ElapsedTime(), 1.5f);
    EXPECT_EQ(timer->NormalizedElapsedTime(), 1.0f);
    EXPECT_TRUE(updater->Timers().empty());  // dropped at the start of the frame after
}

TEST_F(TimerTest, ADelayHoldsTheCycleBack) {
    Build(0.5f);
    auto timer = Logged(KeldoTimer::Create(0.5f, 1.0f));
    engine->RunFrame();
    EXPECT_EQ(timer->ElapsedTime(), 0.0f);
    EXPECT_EQ(timer->ElapsedTimeWithDelay(), 0.5f);
    engine->RunFrames(5);
    // The delay ends in the frame whose increase passes it (1.0 -> 1.5, not 0.5 -> 1.0).
    EXPECT_EQ(log, (Log{"3 delay", "4 update", "5 complete"}));
}

TEST_F(TimerTest, UpdateCallbacksAreThrottledWithTheRemainderCarriedOver) {
    Build(0.5f);
    auto every = KeldoTimer::Create(2.0f, 0.0f, 0, true, 0.0f);
    auto throttled = KeldoTimer::Create(6.0f, 0.0f, 0, true, 0.75f);
    std::vector<int> everyFrames, throttledFrames;
    every->OnUpdate([&] { everyFrames.push_back(Time::FrameCount()); });
    throttled->OnUpdate([&] { throttledFrames.push_back(Time::FrameCount()); });
    engine->RunFrames(20);
    EXPECT_EQ(everyFrames, (std::vector<int>{2, 3, 4, 5}));
    // 0.75 s between calls on average, although frames are 0.5 s long.
    EXPECT_EQ(throttledFrames, (std::vector<int>{4, 5, 7, 8, 10, 11, 13}));
}

TEST_F(TimerTest, RepeatsRunCountPlusOneCyclesAndEndlessTimersNeverComplete) {
    Build(0.5f);
    auto twice = Logged(KeldoTimer::Create(0.5f, 0.0f, 2));
    std::vector<int> cycles;
    twice->OnRepeatStepComplete([&] { cycles.push_back(twice->CycleCount()); });
    auto endless = KeldoTimer::Create(0.5f, 0.0f, -1);
    int endlessRepeats = 0;
    endless->OnRepeatStepComplete([&] { ++endlessRepeats; });
    engine->RunFrames(40);

    // Repeats in frames 3 and 4; the overshoot carried over skips their updates.
    EXPECT_EQ(log, (Log{"1 delay", "2 update", "5 complete"}));
    EXPECT_TRUE(twice->IsCompleted());
    EXPECT_EQ(cycles, (std::vector<int>{1, 2}));
    EXPECT_TRUE(endless->IsInfiniteRepeat());
    EXPECT_FALSE(endless->IsCompleted());
    EXPECT_EQ(endless->CycleCount(), 0);
    EXPECT_GT(endlessRepeats, 10);
}

// A repeat takes the interval off the elapsed time, not the delay as well.
TEST_F(TimerTest, RepeatsDoNotRepeatTheDelay) {
    Build(0.5f);
    auto delayed = Logged(KeldoTimer::Create(0.5f, 1.0f, 2));
    engine->RunFrames(9);
    EXPECT_EQ(log, (Log{"3 delay", "4 update", "5 repeat", "6 repeat", "7 complete"}));
}

TEST_F(TimerTest, AFrameOfSeveralIntervalsBringsOneRepeat) {
    Build(2.0f);  // frames of four intervals each
    auto endless = KeldoTimer::Create(0.5f, 0.0f, -1);
    std::vector<int> repeatFrames;
    endless->OnRepeatStepComplete([&] { repeatFrames.push_back(Time::FrameCount()); });
    engine->RunFrames(5);
    EXPECT_EQ(repeatFrames, (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(TimerTest, AnIntervalRangeDrawsANewIntervalForEveryCycle) {
    Build(0.25f);
    const FloatRange range(0.5f, 3.0f);
    auto timer = KeldoTimer::Create(range, 0.0f, 4);
    std::vector<float> intervals{timer->Interval()};
    timer->OnRepeatStepComplete([&] { intervals.push_back(-1.0f); });
    engine->RunFrames(1);
    // The repeat callback comes before the draw; read the new interval a frame later.
    for (int frame = 0; frame < 100 && !timer->IsCompleted(); ++frame) {
        const std::size_t before = intervals.size();
        engine->RunFrame();
        if (intervals.size() > before) intervals.back() = timer->Interval();
    }
    ASSERT_EQ(intervals.size(), 5u);
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        EXPECT_TRUE(range.IsInRange(intervals[i])) << intervals[i];
        if (i > 0) {
            EXPECT_NE(intervals[i], intervals[i - 1]);
        }
    }
}

TEST_F(TimerTest, StartAfterPauseKeepsTheTimeButRestartsTheRepeatsAndResumeKeepsBoth) {
    Build(0.5f);
    auto timer = KeldoTimer::Create(0.5f, 0.0f, 3);
    engine->RunFrames(3);  // delay, update, repeat
    ASSERT_EQ(timer->CycleCount(), 1);

    timer->Pause();
    const float elapsed = timer->ElapsedTimeWithDelay();
    engine->RunFrames(3);
    EXPECT_EQ(timer->ElapsedTimeWithDelay(), elapsed);
    EXPECT_FALSE(timer->IsStarted());

    timer->Pause().Resume();
    EXPECT_EQ(timer->CycleCount(), 1);
    timer->Pause().Start();
    EXPECT_EQ(timer->CycleCount(), 0);
    EXPECT_EQ(timer->ElapsedTimeWithDelay(), elapsed);
    engine->RunFrame();
    EXPECT_EQ(timer->CycleCount(), 1);  // running again: the next repeat came

    timer->Start();  // not allowed while started: the repeat count stays
    EXPECT_EQ(timer->CycleCount(), 1);
    timer->Reset();
    EXPECT_FALSE(timer->IsStarted());
    EXPECT_EQ(timer->ElapsedTimeWithDelay(), 0.0f);
    engine->RunFrames(2);
    EXPECT_EQ(timer->ElapsedTimeWithDelay(), 0.0f);
    EXPECT_TRUE(updater->Timers().empty());
}

TEST_F(TimerTest, RestartFromTheCompletionCallbackStaysInThePump) {
    Build(0.5f);
    auto timer = KeldoTimer::Create(0.5f, 0.0f);
    int completions = 0;
    timer->OnComplete([&] {
        if (++completions < 3) timer->Restart();
    });
    engine->RunFrames(2);  // delay, update
    engine->RunFrame();    // complete + restart
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer->IsCompleted());
    EXPECT_EQ(timer->ElapsedTimeWithDelay(), 0.5f);  // that frame's time already counted
    engine->RunFrame();
    EXPECT_EQ(updater->Timers().size(), 1u);
    EXPECT_TRUE(updater->RemoveTimerRequests().empty());
    engine->RunFrames(20);
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(timer->IsCompleted());
}

TEST_F(TimerTest, CallbacksChangingOtherTimersTakeEffectFromTheNextFrame) {
    Build(0.5f);
    auto second = Logged(KeldoTimer::Create(10.0f));  // created, not started
    auto first = KeldoTimer::Create(10.0f, 0.0f);
    auto third = Logged(KeldoTimer::Create(10.0f, 0.0f));
    first->OnUpdate([&] {
        if (Time::FrameCount() == 3) {
            third->Pause();  // later in this frame's walk
            second->Start();
        }
    });
    engine->RunFrames(5);
    // The paused timer still advances once in that frame; the started one waits.
    EXPECT_EQ(log, (Log{"1 delay", "2 update", "3 update", "4 delay", "5 update"}));
    EXPECT_EQ(third->ElapsedTimeWithDelay(), 1.5f);
}

TEST_F(TimerTest, DelayedCallbackFiresOnceTheDelayHasPassedAndNeedsNoOwner) {
    Build(1.0f / 60.0f);
    int calledAt = 0;
    std::weak_ptr<KeldoTimer> watch = KeldoTimer::DelayedCallback(2.0f, [&] { calledAt = Time::FrameCount(); });
    // The first frame that begins with more than 2 s elapsed on the timer's own count.
    int expected = 0;
    float elapsed = 0.0f;
    for (int frame = 1; expected == 0; ++frame) {
        if (elapsed > 2.0f) expected = frame;
        elapsed += 1.0f / 60.0f;
    }
    engine->RunFrames(expected - 1);
    EXPECT_EQ(calledAt, 0);
    ASSERT_FALSE(watch.expired());  // the pump keeps it alive
    engine->RunFrame();
    EXPECT_EQ(calledAt, expected);
    engine->RunFrame();
    EXPECT_TRUE(watch.expired());  // and lets it go once done
}

TEST_F(TimerTest, TimeScaleIndependentTimersRunOnRealTime) {
    Build(0.5f);
    Time::SetTimeScale(0.5f);
    auto game = KeldoTimer::Create(10.0f, 0.0f);
    auto real = KeldoTimer::Create(10.0f, 0.0f);
    real->SetTimeScaleIndependent(true);
    engine->RunFrames(4);
    EXPECT_EQ(game->ElapsedTimeWithDelay(), 1.0f);
    EXPECT_EQ(real->ElapsedTimeWithDelay(), 2.0f);
}

TEST_F(TimerTest, ConstructionFormsAndText) {
    Build(0.5f);
    auto idle = KeldoTimer::Create(1.0f);
    EXPECT_FALSE(idle->IsStarted());
    EXPECT_EQ(idle->SetName("T").ToString(), "Name: T IsStarted: False  IsCompleted: False ElapsedTime:0");
    auto manual = KeldoTimer::Create(1.0f, 0.0f, 0, false);
    EXPECT_FALSE(manual->IsStarted());
    EXPECT_TRUE(updater->Timers().empty());
    idle->Start();
    engine->RunFrames(2);
    EXPECT_EQ(idle->ToString(), "Name: T IsStarted: True  IsCompleted: False ElapsedTime:1");
    EXPECT_EQ(idle->LeftTime(), 0.0f);
    EXPECT_EQ(KeldoTimer::Create(FloatRange(2.0f))->Interval(), 2.0f);
}

TEST_F(TimerTest, RegistrationIsIdempotentAndRemovalsWaitForTheNextFrame) {
    Build(0.5f);
    auto timer = KeldoTimer::Create(10.0f, 0.0f);
    updater->RegisterTimer(timer);
    EXPECT_EQ(updater->Timers().size(), 1u);
    updater->UnregisterTimer(*timer);
    updater->UnregisterTimer(*timer);
    EXPECT_EQ(updater->RemoveTimerRequests().size(), 1u);
    EXPECT_EQ(updater->Timers().size(), 1u);
    updater->RegisterTimer(timer);  // cancels the request
    EXPECT_TRUE(updater->RemoveTimerRequests().empty());
    updater->UnregisterTimer(*timer);
    engine->RunFrame();
    EXPECT_TRUE(updater->Timers().empty());
}

TEST_F(TimerTest, WithoutAPumpTimersStandStill) {
    Build(0.5f, false);
    auto timer = KeldoTimer::Create(1.0f, 0.0f);
    engine->RunFrames(5);
    EXPECT_TRUE(timer->IsStarted());
    EXPECT_EQ(timer->ElapsedTimeWithDelay(), 0.0f);
}

// Routines waiting on a timer end one frame after they first see it done.
class Waiter : public platform::Component {
public:
    std::shared_ptr<KeldoTimer> timer;
    bool waitForDelay = false;
    int endedAt = 0;

    void Begin() { StartRoutine(Wait()); }

private:
    platform::Routine Wait() {
        if (waitForDelay) {
            co_await timer->WaitForDelayComplete();
        } else {
            co_await timer->WaitForComplete();
        }
        endedAt = Time::FrameCount();
    }
};

TEST_F(TimerTest, RoutinesCanWaitForTheDelayOrTheCompletion) {
    struct Case {
        float interval, delay;
        int repeat;
        bool waitForDelay;
        int expectedEnd;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0, true, 4},    // delay over in frame 3, seen in frame 3's routines
        {1.0f, 0.0f, 0, false, 5},   // completion in frame 4
        {1.0f, 0.0f, -1, false, 1},  // an endless timer ends the wait after one frame
    };
    for (const auto& c : cases) {
        Build(0.5f);
        Waiter& waiter = engine->CreateGameObject("waiter").AddComponent<Waiter>();
        waiter.timer = KeldoTimer::Create(c.interval, c.delay, c.repeat);
        waiter.waitForDelay = c.waitForDelay;
        waiter.Begin();
        engine->RunFrames(8);
        EXPECT_EQ(waiter.endedAt, c.expectedEnd) << c.delay << " " << c.repeat;
        engine.reset();
    }
}

}  // namespace
