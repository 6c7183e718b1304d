/*
 * Checks the easing curves by value: a loop over the enum pins both end points and the name round
 * trip of each curve in its range, and hand-picked samples then pin the shape of a few.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace platform::test {
namespace {

TEST(Ease, EveryCurveRunsFromZeroToOneAndHasAName) {
    // The range is tied to Linear and InOutBounce, so a curve placed outside them in the enum goes
    // unchecked.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-5f) << EaseName(ease);
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-5f) << EaseName(ease);
        EXPECT_EQ(ParseEase(EaseName(ease)), ease);
    }
    EXPECT_EQ(ParseEase("Sideways"), std::nullopt);
}

TEST(Ease, CurvesHaveTheirShape) {
    // 1 - 0.5 * 0.5 gives 0.75 here, and 0.5 cubed gives 0.125 below.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_NEAR(EvaluateEase(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.0f) << "overshoots, then settles";
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1f), 1.0f);
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        EXPECT_GE(EvaluateEase(Ease::OutBounce, t), -1e-6f);
        EXPECT_LE(EvaluateEase(Ease::OutBounce, t), 1.0f + 1e-6f);
    }
}

}  // namespace
}  // namespace platform::test
