/*
 * Pins when a tween starts, moves, loops and completes. The tests feed fixed steps to the manager
 * and compare values and callback frames with hand-worked times. Each update takes a scaled and an
 * unscaled time step, and a tween follows one of them, or moves only on manual updates. Time left
 * over when a delay ends goes into the tween, and an end counts as reached in spite of float
 * rounding. The start value is read when the tween really begins, not when it is created.
 */
#include <cmath>
#include <limits>

#include "TweenFixture.h"

namespace platform::test {
namespace {

using TweenTiming = TweenTest;

TEST_F(TweenTiming, LinearTweenReachesEndOnTheFrameItsLengthIsReachedAndCompletesOnce) {
    float x = 0.0f;
    int completions = 0;
    Tween t = tweens.To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completions; });
    Step(3, 0.25f);
    EXPECT_FLOAT_EQ(x, 7.5f);
    EXPECT_EQ(completions, 0);
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive()) << "auto-kill is on by default";
    // A further second shows that the finished tween is not completed again.
    Step(4, 0.25f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, SixtyFrameStepsCompleteAOneSecondTweenOnFrameSixty) {
    // 1/60 as a float does not add up to 1 exactly; the tween must still
    // finish on the 60th frame, not the 59th or the 61st.
    for (float length : {1.0f, 0.7f, 2.0f / 3.0f}) {
        int completedOnFrame = -1;
        int frame = 0;
        tweens.Virtual(0.0f, 1.0f, length, [](float) {}).OnComplete([&] { completedOnFrame = frame; });
        // The lengths give 60, 42 and 40 frames. Rounding is needed since the float product can
        // fall just short of the whole number, and a cast alone would then drop a frame.
        const int expected = static_cast<int>(std::lround(length * 60.0f));
        // Two frames beyond the expected one let a late completion show up as a wrong frame number
        // instead of as -1.
        for (frame = 1; frame <= expected + 2; ++frame) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        EXPECT_EQ(completedOnFrame, expected) << "length " << length;
    }
}

TEST_F(TweenTiming, YoyoPlayedTwiceEndsAtTwoSecondsBackAtTheStart) {
    float x = 1.0f;
    std::vector<float> stepEnds;
    bool complete = false;
    tweens.To([&] { return x; }, [&](float v) { x = v; }, 3.0f, 1.0f)
        .SetEase(Ease::InOutSine)
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { stepEnds.push_back(x); })
        .OnComplete([&] { complete = true; });
    // One second reaches 3. At 1.5 s the tween is half way back, where InOutSine is 0.5, hence 2.
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(x, 3.0f);
    Step(2, 0.25f);
    EXPECT_NEAR(x, 2.0f, 1e-5f) << "the way back mirrors the way out";
    Step(1, 0.25f);
    EXPECT_FALSE(complete);
    Step(1, 0.25f);
    EXPECT_TRUE(complete);
    EXPECT_FLOAT_EQ(x, 1.0f);
    // The callback reads x after the loop's last value has been written, so it sees exactly 3 and
    // then 1.
    EXPECT_EQ(stepEnds, (std::vector<float>{3.0f, 1.0f}));
}

TEST_F(TweenTiming, DelayThenTweenCompletesAtTheSumWithLeftoverTimeCarriedOver) {
    float x = 0.0f;
    float completedAt = -1.0f;
    float clock = 0.0f;
    tweens.To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnComplete([&] { completedAt = clock; });
    // The delay ends inside the second frame, at 0.5 of 0.8 s, and the remaining 0.3 s count at
    // once. With the third frame that makes 0.7; if the rest were dropped, x would be only 0.4.
    for (int i = 0; i < 3; ++i) {
        clock += 0.4f;
        tweens.Update(0.4f, 0.4f);
    }
    EXPECT_NEAR(x, 0.7f, 1e-5f) << "0.7 s of the tween after a 0.5 s delay";
    clock += 0.4f;
    tweens.Update(0.4f, 0.4f);
    EXPECT_NEAR(completedAt, 1.6f, 1e-5f) << "the first frame at or past 1.5 s";
    EXPECT_FLOAT_EQ(x, 1.0f);

    int completions = 0;
    tweens.Virtual(0.0f, 1.0f, 1.0f, [](float) {}).SetDelay(0.5f).OnComplete([&] { ++completions; });
    Step(5, 0.25f);
    EXPECT_EQ(completions, 0);
    Step(1, 0.25f);
    EXPECT_EQ(completions, 1) << "done at exactly 1.5 s";
}

TEST_F(TweenTiming, StartValueIsReadWhenTheDelayEnds) {
    float x = 0.0f;
    tweens.To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
    Step(1, 0.5f);
    x = 6.0f;  // moved by someone else during the delay
    // The first of these steps ends the delay and reads 6 as the start; the second covers half of
    // the way from 6 to 10. With the start taken on creation x would be 5.
    Step(2, 0.5f);
    EXPECT_FLOAT_EQ(x, 8.0f);
}

TEST_F(TweenTiming, LoopTypesDifferInTheirLaterLoops) {
    struct Case {
        LoopType type;
        float at1_25;
        float atEnd;
    };
    // At 1.25 s each tween is a quarter into its second loop: Restart gives 2.5 again, Yoyo comes
    // back from 10 to 7.5, and Incremental goes on from 10 to 12.5.
    for (const Case& c : {Case{LoopType::Restart, 2.5f, 10.0f}, Case{LoopType::Yoyo, 7.5f, 0.0f},
                          Case{LoopType::Incremental, 12.5f, 20.0f}}) {
        float x = 0.0f;
        tweens.To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type);
        Step(5, 0.25f);
        EXPECT_FLOAT_EQ(x, c.at1_25) << static_cast<int>(c.type);
        Step(3, 0.25f);
        EXPECT_FLOAT_EQ(x, c.atEnd) << static_cast<int>(c.type);
    }
}

TEST_F(TweenTiming, EndlessLoopsNeverCompleteAndCompleteCannotEndThem) {
    float x = 0.0f;
    int steps = 0;
    bool complete = false;
    Tween t = tweens.To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { complete = true; });
    // Ten seconds of 0.5 s loops make 20 loop ends, none lost or doubled by adding up 0.1 a
    // hundred times.
    Step(100, 0.1f);
    // There is no last loop to jump to, so the call has no effect and the tween plays on.
    t.Complete();
    EXPECT_EQ(steps, 20);
    EXPECT_FALSE(complete);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_TRUE(std::isinf(t.Duration()));
}

TEST_F(TweenTiming, SpeedBasedLengthIsTheChangeDividedByTheSpeed) {
    float x = 2.0f;
    // The last number passed to To is now a speed: from 2 to 12 are 10 units, at 5 a second 2 s.
    // After 0.5 s x has moved by 2.5.
    Tween t = tweens.To([&] { return x; }, [&](float v) { x = v; }, 12.0f, 5.0f).SetEase(Ease::Linear).SetSpeedBased();
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(x, 4.5f);
    // The length is asked for after the first step, because it depends on the start value, which
    // is read when the tween begins.
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    Step(3, 0.5f);
    EXPECT_FLOAT_EQ(x, 12.0f);
    EXPECT_FALSE(t.IsActive());

    // No distance to cover: done on the first step.
    glm::vec3 p{1, 2, 3};
    bool done = false;
    tweens.To([&] { return p; }, [&](glm::vec3 v) { p = v; }, glm::vec3{1, 2, 3}, 5.0f)
        .SetSpeedBased()
        .OnComplete([&] { done = true; });
    // The distance is zero and so is the length, so even a tiny step completes the tween.
    Step(1, 0.01f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTiming, DefaultEasingIsOutQuadAndCanBeChanged) {
    float a = 0.0f;
    float b = 0.0f;
    tweens.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
    // The default is taken when a tween is created: the first one keeps OutQuad and reaches 0.75,
    // and only the second is linear.
    tweens.SetDefaultEase(Ease::Linear);
    tweens.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(TweenTiming, UnscaledTweensAndDelayedCallsIgnoreTheTimeScale) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    int calls = 0;
    int scaledCalls = 0;
    tweens.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    tweens.DelayedCall(0.2f, [&] { ++calls; });
    // The last argument puts this call on scaled time, so it waits through the 15 frames below,
    // while the other one fires within their 0.25 s.
    tweens.DelayedCall(0.2f, [&] { ++scaledCalls; }, false);
    // Time scale 0: the game clock stands still, real time goes on.
    for (int i = 0; i < 15; ++i) tweens.Update(0.0f, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.25f, 1e-5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scaledCalls, 0);
    // The first update in which scaled time moves; its 0.2 s are just enough for the waiting call.
    tweens.Update(0.2f, 0.2f);
    EXPECT_EQ(scaledCalls, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTiming, DelayedCallFiresOnTheFrameItsTimeIsReached) {
    std::vector<int> firedOnFrame;
    int frame = 0;
    tweens.DelayedCall(0.25f, [&] { firedOnFrame.push_back(frame); });
    // Even with no delay the call waits for the first update instead of running on creation. It
    // fires before the one created earlier, whose 0.25 s are reached on frame 15.
    tweens.DelayedCall(0.0f, [&] { firedOnFrame.push_back(frame); });
    for (frame = 1; frame <= 20; ++frame) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(firedOnFrame, (std::vector<int>{1, 15}));
}

TEST_F(TweenTiming, ManualTweensMoveOnlyOnManualUpdate) {
    float manual = 0.0f;
    float normal = 0.0f;
    tweens.To([&] { return manual; }, [&](float v) { manual = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Manual);
    tweens.To([&] { return normal; }, [&](float v) { normal = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(manual, 0.0f);
    EXPECT_FLOAT_EQ(normal, 0.5f);
    // Manual tweens have an update of their own, which in turn leaves the normal tween at 0.5.
    tweens.ManualUpdate(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(manual, 0.5f);
    EXPECT_FLOAT_EQ(normal, 0.5f);
}

TEST_F(TweenTiming, ValueKindsInterpolateTheirOwnWay) {
    glm::vec2 v2{0, 0};
    glm::vec4 v4{0, 0, 0, 0};
    // The glm constructor takes w first, so this is the identity rotation.
    glm::quat q{1, 0, 0, 0};
    Color c = Color::White();
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3{0, 1, 0});
    tweens.SetDefaultEase(Ease::Linear);
    tweens.To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2{2, -4}, 1.0f);
    tweens.To([&] { return v4; }, [&](glm::vec4 v) { v4 = v; }, glm::vec4{4, 4, 4, 4}, 1.0f);
    tweens.To([&] { return c; }, [&](Color v) { c = v; }, Color::Clear(), 1.0f);
    // For rotations the speed is in degrees per second, so 90 degrees at 90 take 1 s, and this
    // tween is half way at the same step as the others.
    Tween rot = tweens.To([&] { return q; }, [&](glm::quat v) { q = v; }, quarterTurn, 90.0f).SetSpeedBased();
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(v2.x, 1.0f);
    EXPECT_FLOAT_EQ(v2.y, -2.0f);
    EXPECT_FLOAT_EQ(v4.w, 2.0f);
    EXPECT_EQ(c, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(rot.Duration(), 1.0f, 1e-4f) << "a quarter turn at 90 degrees per second";
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-3f) << "half way round, not a straight-line blend";
    // A plain average of the two quaternions would have a length of about 0.92, so this shows that
    // the result stays a unit quaternion.
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace platform::test
