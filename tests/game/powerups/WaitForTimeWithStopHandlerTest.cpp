/*
 * Runs real engine frames and checks when waits inside routines end, by frame number and by clock.
 * Each helper component starts a routine that suspends on a wait and writes down the frame at
 * which it resumed. The tests advance the engine, stop a shared handle or open a condition between
 * frames, then compare those records with the wait's own remaining time. The last test loads two
 * scenes and checks that a single routine provider is left.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/powerups/RoutineProvider.h"
#include "game/powerups/WaitForCondition.h"
#include "game/powerups/WaitForTimeStopHandler.h"
#include "game/powerups/WaitForTimeWithStopHandler.h"
#include "platform/core/Engine.h"

using platform::Engine;
using platform::Time;

namespace {

// A power-up style cooldown: one wait per cycle, shared with whoever reads it.
class Cooldown : public platform::Component {
public:
    // Made together with the component, so a test can stop it before Begin has created the wait.
    std::shared_ptr<WaitForTimeStopHandler> handle = std::make_shared<WaitForTimeStopHandler>();
    // Null until Begin. Kept as a member because the tests go on reading the remaining time after
    // the routine has resumed.
    std::unique_ptr<WaitForTimeWithStopHandler> wait;
    // 0 means not resumed yet, which works because the earliest frame a wait can end in is 1.
    int resumedAt = 0;
    float resumedClock = 0.0f;

    void Begin(float seconds) {
        // The wait must exist before the routine starts, since Run dereferences it.
        wait = std::make_unique<WaitForTimeWithStopHandler>(seconds, handle);
        StartRoutine(Run());
    }

private:
    platform::Routine Run() {
        co_await *wait;
        resumedAt = Time::FrameCount();
        resumedClock = Time::GetTime();
    }
};

class WaitTest : public testing::Test {
protected:
    WaitTest() : cooldown(engine.CreateGameObject("creator").AddComponent<Cooldown>()) {}

    // Runs frames until the game clock reads at least `clock`.
    void RunUntilClock(float clock) {
        while (Time::GetTime() < clock) engine.RunFrame();
    }

    // Declared before the reference, because members are initialised in declaration order and the
    // cooldown's object is created through the engine.
    Engine engine;
    Cooldown& cooldown;
};

TEST_F(WaitTest, ATenSecondWaitFromClockFiveEndsAtTheFirstFrameAtFifteen) {
    RunUntilClock(5.0f);
    // The end is judged from this reading rather than from a literal 5, since RunUntilClock stops
    // at the first frame at or past its argument.
    const float created = Time::GetTime();
    cooldown.Begin(10.0f);
    EXPECT_FLOAT_EQ(cooldown.wait->RemainedTime01(), 1.0f);

    RunUntilClock(10.0f);
    EXPECT_NEAR(cooldown.wait->RemainedTime(), 15.0f - Time::GetTime(), 1e-4f);
    // The clock may stand up to one frame past 10, so 0.02 s is allowed, and 0.02 / 10 = 0.002 for
    // the share.
    EXPECT_NEAR(cooldown.wait->RemainedTime(), 5.0f, 0.02f);
    EXPECT_NEAR(cooldown.wait->RemainedTime01(), 0.5f, 0.002f);

    RunUntilClock(14.9f);
    // Single frames follow, and the limit of 2000 turns a wait that never ends into a failed check
    // instead of a hang.
    EXPECT_EQ(cooldown.resumedAt, 0);
    while (cooldown.resumedAt == 0 && Time::FrameCount() < 2000) engine.RunFrame();
    EXPECT_GE(cooldown.resumedClock, created + 10.0f);
    // Taking off the frame's length gives the clock one frame earlier, which must still lie before
    // the end.
    EXPECT_LT(cooldown.resumedClock - Time::DeltaTime(), created + 10.0f);  // the first such frame
    EXPECT_EQ(cooldown.wait->RemainedTime(), 0.0f);
    EXPECT_EQ(cooldown.wait->RemainedTime01(), 0.0f);
}

TEST_F(WaitTest, StoppingTheHandleEndsTheWaitAtTheNextEvaluation) {
    RunUntilClock(5.0f);
    cooldown.Begin(10.0f);
    RunUntilClock(7.0f);
    cooldown.handle->Stop();
    // The stop only shows once a test has marked the wait finished.
    EXPECT_GT(cooldown.wait->RemainedTime(), 7.9f);
    // Taken before the frame runs, so the check demands resumption in the very next one.
    const int stoppedAt = Time::FrameCount();
    engine.RunFrame();
    EXPECT_EQ(cooldown.resumedAt, stoppedAt + 1);
    EXPECT_EQ(cooldown.wait->RemainedTime(), 0.0f);
    EXPECT_EQ(cooldown.wait->RemainedTime01(), 0.0f);
    // The clock is still far from 15 here, so the zero comes from the stop and not from the time
    // running out.
    engine.RunFrames(5);
    EXPECT_EQ(cooldown.wait->RemainedTime01(), 0.0f);
    EXPECT_TRUE(cooldown.handle->IsStopped());  // for good
}

TEST_F(WaitTest, AWaitOnAStoppedHandleEndsAtItsFirstEvaluation) {
    cooldown.handle->Stop();
    cooldown.Begin(3.0f);
    EXPECT_EQ(cooldown.resumedAt, 0);  // a wait never ends in the frame it began
    engine.RunFrame();
    EXPECT_EQ(cooldown.resumedAt, 1);
}

TEST_F(WaitTest, AZeroLengthWaitShowsNothingLeft) {
    cooldown.Begin(0.0f);
    // Remaining time over length would be 0 / 0 here; the share has to read 0, not NaN.
    EXPECT_EQ(cooldown.wait->RemainedTime01(), 0.0f);
    engine.RunFrame();
    EXPECT_EQ(cooldown.resumedAt, 1);
}

class ConditionWaiter : public platform::Component {
public:
    bool open = false;
    std::vector<int> checks;
    int resumedAt = 0;

    void Begin() { StartRoutine(Run()); }

private:
    platform::Routine Run() {
        // The lambda captures this, so the component has to outlive the wait.
        co_await WaitForCondition([this] {
            checks.push_back(Time::FrameCount());
            return open;
        });
        resumedAt = Time::FrameCount();
    }
};

TEST(WaitForConditionTest, TestsOncePerFrameAndResumesInTheFirstFrameItHolds) {
    Engine engine;
    ConditionWaiter& waiter = engine.CreateGameObject("waiter").AddComponent<ConditionWaiter>();
    waiter.Begin();
    engine.RunFrames(3);
    waiter.open = true;
    engine.RunFrames(3);
    // The flag is set between frames 3 and 4, so frame 4 is the first test to see it. Frames 5 and
    // 6 add no entry because the routine has moved on.
    EXPECT_EQ(waiter.checks, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(waiter.resumedAt, 4);
}

TEST(RoutineProviderTest, TheFirstSurvivesSceneChangesAndLaterOnesRemoveThemselves) {
    Engine engine;
    // Both scenes use the same builder, so loading the second one brings in a rival provider.
    auto buildScene = [](platform::Scene& scene) {
        platform::GameObject& holder = scene.CreateGameObject("holder");
        scene.CreateGameObject("provider", &holder.GetTransform()).AddComponent<RoutineProvider>();
    };
    engine.RegisterScene(0, "first", buildScene);
    engine.RegisterScene(1, "second", buildScene);
    engine.LoadSceneImmediate(0);
    RoutineProvider* first = RoutineProvider::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().GetParent(), nullptr);  // detached from its holder
    EXPECT_EQ(&first->GetGameObject().GetScene(), &engine.PersistentScene());

    engine.LoadScene(1);
    engine.RunFrame();  // the load, and the newcomer's Awake
    engine.RunFrame();  // the newcomer's object is gone at the end of its first frame
    EXPECT_EQ(RoutineProvider::Instance(), first);
    EXPECT_EQ(engine.FindObjectsOfType<RoutineProvider>().size(), 1u);
    EXPECT_NE(engine.ActiveScene().Find("holder"), nullptr);  // only the provider's own object went
}

}  // namespace
