/*
 * Steps tween sequences through time by hand and checks values, durations and callback order at
 * chosen moments. The tests append, join or insert tweens, intervals and callbacks on a timeline,
 * then advance the shared tween system in fixed steps. Getters and setters tie the tweens to local
 * variables, so progress is read straight from those. Later tests turn to killing, completing and
 * restarting, also from inside a running callback.
 */
#include "TweenFixture.h"

namespace platform::test {
namespace {

class SequenceTest : public TweenTest {
protected:
    // With linear easing half the time gives half the way, which the exact values in these tests
    // rely on.
    void SetUp() override { tweens.SetDefaultEase(Ease::Linear); }
    // The start is not passed in but read through the getter, so it can be taken when the tween
    // begins. Both lambdas hold value by reference, so the variable must outlive the tween.
    Tween Move(float& value, float to, float duration) {
        return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, to, duration);
    }
};

// Join starts y together with the x move before it, at 0, and the next Append waits for the longer
// of the two: 1 + 1 = 2 seconds. At 1.5 seconds x is halfway from 1 to 3, which is 2.
TEST_F(SequenceTest, AppendJoinAppendLastsTwoSeconds) {
    float x = 0.0f;
    float y = 0.0f;
    bool complete = false;
    Sequence s = tweens.CreateSequence()
                     .Append(Move(x, 1.0f, 1.0f))
                     .Join(Move(y, 1.0f, 0.5f))
                     .Append(Move(x, 3.0f, 1.0f))
                     .OnComplete([&] { complete = true; });
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(x, 2.0f) << "the second move starts from where the first ended";
    Step(1, 0.25f);
    EXPECT_FALSE(complete);
    Step(1, 0.25f);
    EXPECT_TRUE(complete);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FALSE(s.IsActive());
}

// A new sequence may take the entry list of one that ended: it holds only
// its own entries, and nothing of the old one runs again.
TEST_F(SequenceTest, ASequenceAfterOthersEndedHoldsOnlyItsOwnEntries) {
    float x = 0.0f;
    for (int i = 0; i < 3; ++i) {
        tweens.CreateSequence()
            .Append(Move(x, 1.0f, 0.5f))
            .AppendCallback(Record("old " + std::to_string(i)))
            .Append(Move(x, 2.0f, 0.5f));
    }
    // This makes 1.25 seconds, enough for the one-second sequences to end and leave their lists
    // free for reuse.
    Step(5, 0.25f);
    log.clear();
    float y = 0.0f;
    Sequence s = tweens.CreateSequence().Append(Move(y, 1.0f, 0.5f)).AppendCallback(Record("new"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Step(3, 0.25f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_EQ(log, std::vector<std::string>{"new"});
    EXPECT_FLOAT_EQ(x, 2.0f);
}

// The second move must read its start as 2, when it is reached. Read at creation it would be 1,
// and the value at 0.75 seconds would be 1 instead of 1.5.
TEST_F(SequenceTest, LoopingPulseReadsEachStartWhenReachedAndRewindsEveryLoop) {
    float scale = 1.0f;
    int loops = 0;
    tweens.CreateSequence()
        .Append(Move(scale, 2.0f, 0.5f))
        .Append(Move(scale, 1.0f, 0.5f))
        .SetLoops(3)
        .OnStepComplete([&] { ++loops; });
    for (int i = 0; i < 3; ++i) {
        Step(1, 0.25f);
        EXPECT_FLOAT_EQ(scale, 1.5f);
        Step(1, 0.25f);
        EXPECT_FLOAT_EQ(scale, 2.0f);
        Step(1, 0.25f);
        EXPECT_FLOAT_EQ(scale, 1.5f);
        Step(1, 0.25f);
        EXPECT_FLOAT_EQ(scale, 1.0f);
    }
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, FourYoyoLegsLastEightSecondsAndEndWhereTheyBegan) {
    // The tutorial hand: out and back to each side in turn.
    glm::vec2 pos{100, 200};
    // Two yoyo loops of one second make a leg of two seconds that returns to its start, so the
    // next leg again begins at (100, 200).
    auto leg = [&](glm::vec2 to) {
        return tweens.To([&] { return pos; }, [&](glm::vec2 v) { pos = v; }, to, 1.0f)
            .SetEase(Ease::InOutSine)
            .SetLoops(2, LoopType::Yoyo);
    };
    Sequence s = tweens.CreateSequence()
                     .Append(leg({-200, 200}))
                     .Append(leg({400, 200}))
                     .Append(leg({100, -100}))
                     .Append(leg({100, 500}));
    EXPECT_FLOAT_EQ(s.Duration(), 8.0f);
    // The checks fall on the far turns at 1, 3 and 7 seconds, in the middle of the first, second
    // and fourth legs, and then on the end at 8.
    Step(1, 1.0f);
    EXPECT_FLOAT_EQ(pos.x, -200.0f);
    Step(2, 1.0f);
    EXPECT_FLOAT_EQ(pos.x, 400.0f);
    Step(4, 1.0f);
    EXPECT_FLOAT_EQ(pos.y, 500.0f);
    Step(1, 1.0f);
    EXPECT_FLOAT_EQ(pos.x, 100.0f);
    EXPECT_FLOAT_EQ(pos.y, 200.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksAndIntervalsFireAtTheirTimes) {
    float clock = 0.0f;
    std::vector<std::pair<std::string, float>> fired;
    auto at = [&](std::string name) { return [&fired, &clock, name] { fired.emplace_back(name, clock); }; };
    float x = 0.0f;
    // The prepended half second moves everything placed before it was added: "inserted" goes from
    // 0.25 to 0.75 and "after interval" from 1.0 to 1.5. The sequence ends at 1.5 too, so
    // "complete" follows in the same update.
    tweens.CreateSequence()
        .AppendCallback(at("begin"))
        .Append(Move(x, 1.0f, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback(at("after interval"))
        .InsertCallback(0.25f, at("inserted"))
        .PrependInterval(0.5f)
        .OnComplete(at("complete"));
    for (int i = 0; i < 10; ++i) {
        // The clock moves before the update, so a callback records the time that the update
        // reaches.
        clock += 0.25f;
        tweens.Update(0.25f, 0.25f);
    }
    const std::vector<std::pair<std::string, float>> expected = {
        {"begin", 0.5f}, {"inserted", 0.75f}, {"after interval", 1.5f}, {"complete", 1.5f}};
    EXPECT_EQ(fired, expected);
}

TEST_F(SequenceTest, CallbackAtTimeZeroFiresOnTheFirstUpdate) {
    tweens.CreateSequence().AppendCallback(Record("zero")).AppendInterval(1.0f);
    Step(1, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"zero"}));
}

// Going back, "a" at time 0 is passed again and fires again, while "b" sits on the turn itself and
// fires once for both directions.
TEST_F(SequenceTest, YoyoSequencePlaysBackwardsAndFiresEachTurnOnce) {
    float x = 0.0f;
    tweens.CreateSequence()
        .AppendCallback(Record("a"))
        .Append(Move(x, 1.0f, 1.0f))
        .AppendCallback(Record("b"))
        .SetLoops(2, LoopType::Yoyo);
    Step(6, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
}

// InQuad maps half the time to 0.5 * 0.5 = 0.25 of the timeline, where the linear move stands at
// 0.25.
TEST_F(SequenceTest, SequenceEasingWarpsItsWholeTimeline) {
    float x = 0.0f;
    tweens.CreateSequence().Append(Move(x, 1.0f, 1.0f)).SetEase(Ease::InQuad);
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(SequenceTest, NestedDelaysAndSequencesTakeTheirPlaceOnTheTimeline) {
    float x = 0.0f;
    float y = 0.0f;
    Sequence inner = tweens.CreateSequence().Append(Move(y, 1.0f, 0.5f)).Append(Move(y, 0.0f, 0.5f));
    // The delay counts as part of the tween's length: 0.5 + 0.5 for x, then 1.0 for the inner
    // sequence, gives 2.0.
    Sequence outer = tweens.CreateSequence().Append(Move(x, 1.0f, 0.5f).SetDelay(0.5f)).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.0f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(x, 1.0f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KillingASequenceKillsItsTweensWhereTheyAre) {
    float x = 0.0f;
    Tween child = Move(x, 1.0f, 1.0f).OnKill(Record("child killed"));
    Sequence s = tweens.CreateSequence().Append(child).OnComplete(Record("complete"));
    Step(1, 0.5f);
    // A plain kill leaves values where they are and runs the child's OnKill, but not the
    // sequence's OnComplete.
    s.Kill();
    Step(2, 0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"child killed"}));
}

TEST_F(SequenceTest, CompletingASequenceRunsEveryTweenToItsEnd) {
    float x = 0.0f;
    float y = 0.0f;
    Sequence s = tweens.CreateSequence()
                     .Append(Move(x, 1.0f, 1.0f).OnComplete(Record("x done")))
                     .Append(Move(y, 2.0f, 1.0f).OnComplete(Record("y done")))
                     .AppendCallback(Record("callback"))
                     .OnComplete(Record("complete"));
    Step(1, 0.25f);
    // Passing true completes before killing: what is left runs in timeline order, and the
    // sequence's own callback comes last.
    s.Kill(true);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"x done", "y done", "callback", "complete"}));
}

TEST_F(SequenceTest, StartedOrPlayingTweensCannotBeRearranged) {
    float x = 0.0f;
    float y = 0.0f;
    Tween running = Move(x, 1.0f, 1.0f);
    Step(1, 0.25f);
    Sequence s = tweens.CreateSequence().Append(running);
    EXPECT_FLOAT_EQ(s.Duration(), 0.0f) << "a started tween stays on its own";
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);

    Tween late = Move(y, 1.0f, 1.0f);
    s.Append(late);  // the sequence has played already
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.25f);
    EXPECT_TRUE(late.IsActive());
}

TEST_F(SequenceTest, ARestartedSequencePutsItsTweensBackAtTheirStarts) {
    float x = 0.0f;
    float y = 5.0f;
    // Without SetAutoKill(false) the sequence would be gone once complete, and there would be
    // nothing to restart.
    Sequence s = tweens.CreateSequence().Append(Move(x, 1.0f, 1.0f)).Join(Move(y, 0.0f, 1.0f)).SetAutoKill(false);
    Step(5, 0.25f);
    ASSERT_TRUE(s.IsComplete());
    // The starting values are back at once, before any further update.
    s.Restart();
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 5.0f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 2.5f);
}

}  // namespace
}  // namespace platform::test

namespace platform::test {
namespace {

using SequenceReentry = TweenTest;

// The handles are declared before they are assigned because the callbacks capture them by
// reference and use them while the sequence runs.
TEST_F(SequenceReentry, CallbacksInsideASequenceMayKillOrRestartIt) {
    float x = 0.0f;
    float y = 0.0f;
    Sequence s;
    // A nested tween's completion kills the whole sequence mid-step: the
    // tweens after it in the timeline are never reached.
    s = tweens.CreateSequence()
            .Append(tweens.To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f).OnComplete([&] { s.Kill(); }))
            .Join(tweens.To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f).SetEase(Ease::Linear))
            .AppendCallback(Record("never"));
    // The x tween completes in the second step, at 0.5 seconds, and kills the sequence before y is
    // advanced, so y keeps its 0.25 from the first step.
    Step(4, 0.25f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(y, 0.25f) << "the joined tween stopped where the kill found it";
    EXPECT_TRUE(log.empty());

    // A timeline callback that restarts its own sequence loops it by hand.
    int passes = 0;
    Sequence r;
    r = tweens.CreateSequence().AppendInterval(0.5f).AppendCallback([&] {
        if (++passes < 3) r.Restart();
    });
    // Three passes of 0.5 seconds take 1.5 of these 2 seconds. The third does not restart, so the
    // sequence ends by itself.
    Step(8, 0.25f);
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(r.IsActive());
}

// An inner update that counted would carry x beyond the 0.25 of the single outer step. Easing is
// set on the tween here because this fixture does not change the default.
TEST_F(SequenceReentry, AnUpdateAskedForFromACallbackIsIgnored) {
    float x = 0.0f;
    tweens.To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { tweens.Update(0.5f, 0.5f); });
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
}

}  // namespace
}  // namespace platform::test
