/*
 * Covers what may be done to a tween from outside or from its own callbacks: kill, complete,
 * pause, rewind, restart, change its values, or find it by target. A handle stays harmless after
 * its tween has ended, its slot has been taken again or its manager is gone. Calls made in the
 * middle of an update must take hold without disturbing the tweens around them. Where a completed
 * tween is used again, auto-kill is switched off first, since completion would otherwise end it.
 */
#include <memory>

#include "TweenFixture.h"

namespace platform::test {
namespace {

using TweenControl = TweenTest;

TEST_F(TweenControl, KillWithoutCompletingLeavesTheValueWhereItWas) {
    float x = 0.0f;
    Tween t = tweens.To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete(Record("complete"))
                  .OnKill(Record("kill"));
    // Half of the linear second is played, so x stands at 5 and stays there through the steps
    // after the kill.
    Step(2, 0.25f);
    t.Kill();
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
}

TEST_F(TweenControl, KillWithCompletingJumpsToTheEndFirst) {
    float x = 0.0f;
    Tween t = tweens.To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f)
                  .SetLoops(3, LoopType::Yoyo)
                  .OnComplete(Record("complete"))
                  .OnKill(Record("kill"));
    Step(1, 0.25f);
    t.Kill(true);
    EXPECT_FLOAT_EQ(x, 10.0f) << "three yoyo loops end at the far end";
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenControl, CallbacksRunInOrder) {
    float x = 0.0f;
    tweens.To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f)
        .SetDelay(0.25f)
        .SetLoops(2)
        .OnStart(Record("start"))
        .OnUpdate(Record("update"))
        .OnStepComplete(Record("step"))
        .OnComplete(Record("complete"))
        .OnKill(Record("kill"));
    // The step uses up the delay with nothing left over. The tween still starts in this frame and
    // writes its value once, at time 0.
    Step(1, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update"})) << "the delay ends exactly; the tween starts at 0";
    log.clear();
    // A loop takes two steps. OnStepComplete follows the update that reaches the loop's end, and
    // on the last loop OnComplete and then OnKill run in the same frame.
    Step(4, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "step", "update", "update", "step", "complete", "kill"}));
}

TEST_F(TweenControl, StaleHandlesDoNothingEvenWhenTheirSlotIsReused) {
    float a = 0.0f;
    float b = 0.0f;
    Tween old = tweens.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
    old.Kill();
    Step(1, 0.1f);  // releases the slot
    // The new tween can take the slot that the old handle still refers to, so the handle has to
    // tell the two apart.
    Tween fresh = tweens.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_FALSE(old.IsActive());
    old.Pause();
    old.Kill(true);
    // If any of this reached the new tween, the 3 s delay would hold b at 0 and its completion
    // would be logged.
    old.SetLoops(5).SetDelay(3.0f).OnComplete(Record("stale"));
    Step(1, 0.5f);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FLOAT_EQ(b, 0.5f);
    // Runs the new tween to its end, the moment at which a wrongly attached callback would show.
    Step(1, 0.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Tween{}.IsActive());
}

TEST_F(TweenControl, HandlesOutlivingTheirManagerAreInactive) {
    Tween t;
    {
        TweenManager other;
        // The handle is declared outside the block so that it outlives this manager; the calls
        // after the block must then find nothing to act on.
        t = other.Virtual(0.0f, 1.0f, 1.0f, [](float) {});
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    t.Restart();
}

TEST_F(TweenControl, WithoutAutoKillACompletedTweenStaysAndCanBeReplayed) {
    float x = 0.0f;
    int completions = 0;
    Tween t = tweens.To([&] { return x; }, [&](float v) { x = v; }, 4.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnComplete([&] { ++completions; });
    // One step more than the second needs, to show that a completed tween does not complete again.
    Step(5, 0.25f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();  // a complete tween does not play on by itself
    Step(1, 0.25f);
    EXPECT_EQ(completions, 1);

    t.Restart();
    EXPECT_FLOAT_EQ(x, 0.0f) << "restart puts the start value back at once";
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(x, 2.0f);
    Step(2, 0.25f);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenControl, ChangingValuesRestartsTheTweenWithThem) {
    float x = 0.0f;
    // Auto-kill is off because the tween is changed after it has completed, and it must still
    // exist by then.
    Tween t = tweens.To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    Step(4, 0.25f);
    ASSERT_TRUE(t.IsComplete());

    // The race bar's reuse: from wherever it shows to the new end, new length.
    t.ChangeValues(x, 3.0f, 1.0f);
    EXPECT_TRUE(t.IsPlaying());
    // Half of the way from 1 to 3 is 2.
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(x, 2.0f);

    // A new end in mid-flight keeps the old start and restarts.
    t.ChangeEndValue(5.0f);
    // The value jumps back to the kept start at once; half a second later it is half way from 1 to
    // 5, which is 3.
    EXPECT_FLOAT_EQ(x, 1.0f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(x, 3.0f);

    t.ChangeEndValue(9.0f, 0.5f, true);  // snap: start from here
    // The snap took the current 3 as the new start, and the new length is 0.5 s, so one step is
    // half of the way from 3 to 9.
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(x, 6.0f);

    // The end 9 and the 0.5 s length are kept and time starts over, so the next step gives 4.5.
    t.ChangeStartValue(0.0f);
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(x, 4.5f);

    t.ChangeEndValue(glm::vec3{1, 1, 1});  // wrong value kind: ignored
    // The ignored call must not restart the tween either: this step finishes the 0.5 s and reaches
    // 9.
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(x, 9.0f);
}

TEST_F(TweenControl, PauseHoldsAndRewindGoesBackPaused) {
    float x = 0.0f;
    Tween t = tweens.To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(1, 0.5f);
    t.Pause();
    Step(4, 0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.75f);
    // Rewind writes the start value and leaves the tween paused, so the next two steps change
    // nothing until Play is called.
    t.Rewind();
    EXPECT_FLOAT_EQ(x, 0.0f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.0f);
    t.Play();
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(TweenControl, RelativeEndIsAnOffsetFromTheStart) {
    glm::vec3 p{1, 2, 3};
    // The end is 3 + 1 = 4 in z. Reading the vector as an absolute end would send z to 1 instead.
    tweens.To([&] { return p; }, [&](glm::vec3 v) { p = v; }, glm::vec3{0, 0, 1}, 0.6f)
        .SetRelative()
        .SetLoops(-1, LoopType::Yoyo);
    Step(6, 0.1f);
    EXPECT_NEAR(p.z, 4.0f, 1e-5f);
    Step(6, 0.1f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
}

TEST_F(TweenControl, OperationsByTargetReachTopLevelTweensOnly) {
    int target = 0;
    int other = 0;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    Tween ta = tweens.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).SetTarget(&target);
    Tween tb = tweens.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetTarget(&other);
    Tween nested = tweens.To([&] { return c; }, [&](float v) { c = v; }, 1.0f, 1.0f).SetTarget(&target);
    Sequence s = tweens.CreateSequence().Append(nested);
    EXPECT_TRUE(tweens.IsTweening(&target));
    // Only the first tween counts. The nested one has the same target but belongs to its sequence,
    // so it is neither completed here nor killed below.
    EXPECT_EQ(tweens.Complete(&target), 1);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_EQ(tweens.Kill(&target), 0);
    EXPECT_EQ(tweens.Kill(&other), 1);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_TRUE(nested.IsActive());
    EXPECT_TRUE(s.IsActive());
    // The sequence is still active and was given no target in this test; a null target must not
    // match it.
    EXPECT_EQ(tweens.Kill(nullptr), 0);
}

TEST_F(TweenControl, CallbacksMayKillTheirTargetsTweensDuringTheUpdate) {
    int target = 0;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    // The first tween completes and kills every tween of the target: itself,
    // one already updated this frame and one not yet reached.
    Tween before = tweens.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 4.0f).SetEase(Ease::Linear).SetTarget(&target);
    tweens.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.5f)
        .SetTarget(&target)
        .OnComplete([&] { log.push_back("killed " + std::to_string(tweens.Kill(&target))); })
        .OnKill(Record("self killed"));
    Tween after = tweens.To([&] { return c; }, [&](float v) { c = v; }, 1.0f, 4.0f).SetEase(Ease::Linear).SetTarget(&target);
    // The first tween gets both frames, 0.5 of 4 s or 0.125; the last one gets only the first,
    // 0.25 of 4 s or 0.0625.
    Step(2, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"self killed", "killed 3"}));
    EXPECT_FALSE(before.IsActive());
    EXPECT_FALSE(after.IsActive());
    EXPECT_FLOAT_EQ(b, 0.125f);
    EXPECT_FLOAT_EQ(c, 0.0625f) << "the later tween was killed before its turn in the second frame";
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenControl, TweensMadeDuringTheUpdateStartOnTheNextOne) {
    float x = 0.0f;
    Tween made;
    tweens.DelayedCall(0.0f, [&] {
        made = tweens.To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    });
    // The call fires within this step, but the tween it makes gets none of the step's 0.5 s, so x
    // is still 0.
    Step(1, 0.5f);
    EXPECT_TRUE(made.IsActive());
    EXPECT_FLOAT_EQ(x, 0.0f);
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(TweenControl, ACallbackMayRestartItsOwnTween) {
    float x = 0.0f;
    int completions = 0;
    // The callback captures the handle by reference, so it has to exist before the tween is
    // created and assigned to it.
    Tween t;
    t = tweens.To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f)
            .SetEase(Ease::Linear)
            .SetAutoKill(false)
            .OnComplete([&] {
                if (++completions < 3) t.Restart();
            });
    // Three passes of two steps need six; the spare ones show that the tween rests once the
    // callback no longer restarts it.
    Step(12, 0.25f);
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST_F(TweenControl, ALinkThatDiesStopsTheTweenWithoutTouchingTheValue) {
    auto owner = std::make_shared<float>(0.0f);
    std::weak_ptr<float> weak = owner;
    // Neither lambda checks the result of lock(), so after the reset a single call would
    // dereference null. The link therefore has to be asked before the getter or setter is used.
    Tween t = tweens.To([weak] { return *weak.lock(); }, [weak](float v) { *weak.lock() = v; }, 1.0f, 1.0f)
                  .SetLink([weak] { return !weak.expired(); })
                  .OnComplete(Record("complete"))
                  .OnKill(Record("kill"));
    Step(1, 0.25f);
    owner.reset();
    Step(1, 0.25f);  // under ASan, any touch of the freed value would fail here
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
}

TEST_F(TweenControl, KillAllRunsKillCallbacksAndEmptiesTheManager) {
    for (int i = 0; i < 5; ++i) tweens.DelayedCall(1.0f, Record("fired")).OnKill(Record("kill"));
    tweens.CreateSequence().AppendInterval(1.0f).OnKill(Record("kill"));
    tweens.KillAll();
    // 2.5 s is well past the 1 s delays, so a call that survived would add "fired" and raise the
    // count above six.
    Step(10, 0.25f);
    EXPECT_EQ(log.size(), 6u);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenControl, FacadeUsesTheCurrentManager) {
    TweenManager::SetCurrent(&tweens);
    int calls = 0;
    int target = 0;
    Tweens::DelayedCall(0.1f, [&] { ++calls; });
    Tweens::Virtual(0.0f, 1.0f, 1.0f, [](float) {}).SetTarget(&target);
    EXPECT_TRUE(Tweens::IsTweening(&target));
    EXPECT_EQ(Tweens::Kill(&target), 1);
    Step(1, 0.1f);
    EXPECT_EQ(calls, 1);
    // The manager dies with the fixture, so the global pointer to it has to be cleared here.
    // Without a current manager the facade hands back an inactive handle.
    TweenManager::SetCurrent(nullptr);
    EXPECT_FALSE(Tweens::DelayedCall(0.1f, [&] { ++calls; }).IsActive());
}

}  // namespace
}  // namespace platform::test
