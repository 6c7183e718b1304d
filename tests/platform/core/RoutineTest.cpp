/*
 * Runs coroutines on a component and checks in which frame each kind of wait lets them continue. A
 * routine starts inside StartRoutine, suspends at a co_await and is resumed by the frames the
 * engine runs, so the tests count frames or record the order of side effects. Stopping by handle,
 * deactivating the object, destroying it and stopping from within are covered as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"

using namespace platform;

namespace {

struct Host : Component {};

// Wait controlled by the test: it holds the routine while wait is true and counts how often it is
// asked.
struct Flag : CustomYieldInstruction {
    bool wait = true;
    int evaluations = 0;
    bool KeepWaiting() override {
        ++evaluations;
        return wait;
    }
};

}  // namespace

TEST(RoutineTest, ResumesOnTheExpectedFrames) {
    Engine engine;  // fixed 1/60 s frames
    Host& host = engine.CreateGameObject("h").AddComponent<Host>();
    std::vector<int> frames;
    // The lambda is kept in a named variable because a coroutine reaches its captures through the
    // closure object; a temporary closure would be gone by the first resume.
    auto body = [&]() -> Routine {
        frames.push_back(Time::FrameCount());  // runs at once
        co_await NextFrame();
        frames.push_back(Time::FrameCount());
        co_await WaitForSeconds(0.5f);
        frames.push_back(Time::FrameCount());
        co_await WaitUntil([] { return Time::FrameCount() >= 40; });
        frames.push_back(Time::FrameCount());
    };
    engine.RunFrame();  // frame 1
    host.StartRoutine(body());
    engine.RunFrames(60);
    // Started after frame 1; next frame is 2; at frame 2 time is 2/60, so 0.5 s
    // later is frame 32; the condition holds first at frame 40.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 32, 40}));
}

TEST(RoutineTest, CustomWaitIsEvaluatedOncePerFrameAndStopsByHandle) {
    Engine engine;
    Host& host = engine.CreateGameObject("h").AddComponent<Host>();
    Flag flag;
    int after = 0;
    auto body = [&]() -> Routine {
        co_await flag;
        ++after;
    };
    RoutineHandle h = host.StartRoutine(body());
    engine.RunFrames(3);
    // Three frames, three evaluations: starting the routine adds none.
    EXPECT_EQ(flag.evaluations, 3);
    EXPECT_TRUE(engine.Routines().IsRunning(h));
    host.StopRoutine(h);
    // Opens the wait only after the stop, so a routine still registered would resume and raise the
    // counter.
    flag.wait = false;
    engine.RunFrames(2);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(engine.Routines().IsRunning(h));
}

TEST(RoutineTest, WaitForFixedUpdateResumesAfterAPhysicsStep) {
    Engine engine;
    Host& host = engine.CreateGameObject("h").AddComponent<Host>();
    std::vector<std::uint64_t> steps;
    auto body = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForFixedUpdate();
            EXPECT_TRUE(Time::Clock().inFixedStep);
            // The counter already includes the step just finished, so the first resume sees 1, not
            // 0.
            steps.push_back(Time::Clock().fixedStepsCompleted);
        }
    };
    host.StartRoutine(body());
    engine.RunFrames(10);
    EXPECT_EQ(steps, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST(RoutineTest, DeactivationAndDestructionStopRoutines) {
    Engine engine;
    GameObject& go = engine.CreateGameObject("h");
    Host& host = go.AddComponent<Host>();
    int ticks = 0;
    auto body = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    host.StartRoutine(body());
    engine.RunFrames(2);
    // One tick at the start plus one for each of the two frames.
    EXPECT_EQ(ticks, 3);
    go.SetActive(false);
    engine.RunFrames(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(host.StartRoutine(body()));  // refused while inactive
    go.SetActive(true);
    host.StartRoutine(body());
    // Destruction waits for the end of the next frame. The total of 5 is 3 from before, 1 from the
    // restart and 1 from that frame; the refused routine added nothing.
    Destroy(go);
    engine.RunFrames(3);
    EXPECT_EQ(ticks, 5);  // one more resume in the frame whose end destroys it
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST(RoutineTest, NestedRoutinesAndSelfStop) {
    Engine engine;
    Host& host = engine.CreateGameObject("h").AddComponent<Host>();
    std::vector<int> order;
    auto child = [&]() -> Routine {
        order.push_back(1);
        co_await NextFrame();
        order.push_back(2);
    };
    auto parent = [&]() -> Routine {
        // The child runs as part of the parent: 1 is recorded during StartRoutine, then 2 and 3 in
        // the first frame.
        co_await child();
        order.push_back(3);
        host.StopAllRoutines();  // stops itself: nothing after the next wait runs
        co_await NextFrame();
        order.push_back(99);
    };
    host.StartRoutine(parent());
    engine.RunFrames(5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(RoutineTest, AWaitingRoutineGoesOnInTheFrameItsInnerRoutineEnds) {
    Engine engine;
    Host& host = engine.CreateGameObject("h").AddComponent<Host>();
    int innerEnd = -1, outerGoesOn = -1;
    auto inner = [&]() -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        innerEnd = Time::FrameCount();
    };
    auto outer = [&]() -> Routine {
        co_await inner();
        outerGoesOn = Time::FrameCount();
    };
    host.StartRoutine(outer());
    engine.RunFrames(5);
    // Started before any frame, the inner routine resumes in frames 1 and 2. The outer one must
    // continue in frame 2 as well, not one frame later.
    EXPECT_EQ(innerEnd, 2);
    EXPECT_EQ(outerGoesOn, 2);
}

TEST(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    Engine engine;
    Host& host = engine.CreateGameObject("h").AddComponent<Host>();
    // Scaled time now stands still, so the scaled wait cannot end, while ten frames of 1/60 s add
    // about 0.167 s of unscaled time, more than the 0.1 s awaited.
    Time::SetTimeScale(0.0f);
    bool scaledDone = false, realDone = false;
    auto scaled = [&]() -> Routine {
        co_await WaitForSeconds(0.1f);
        scaledDone = true;
    };
    auto real = [&]() -> Routine {
        co_await WaitForSecondsRealtime(0.1f);
        realDone = true;
    };
    host.StartRoutine(scaled());
    host.StartRoutine(real());
    engine.RunFrames(10);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
}
