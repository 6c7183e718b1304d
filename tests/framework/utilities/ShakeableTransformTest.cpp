/*
 * Trauma added to a shaker is followed through engine frames to the strength, position and
 * rotation it produces. Stress raises or lowers trauma, frames let it fade at the recovery speed,
 * and the strength is trauma raised to an exponent. Tests that need a steady shake set the
 * recovery speed to zero before running frames, since trauma would otherwise drop between the
 * checks.
 */
#include <gtest/gtest.h>

#include "framework/utilities/ShakeableTransform.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"

using KeldoGames::ShakeableTransform;
using namespace platform;

namespace {

class ShakeableTransformTest : public ::testing::Test {
protected:
    // Declared first because the references below are initialised from it in order, and it must
    // outlive them.
    Engine engine;
    GameObject& holder = engine.CreateGameObject("camera rig");
    GameObject& go = engine.CreateGameObject("shaker", &holder.GetTransform());
    ShakeableTransform& shake = go.AddComponent<ShakeableTransform>();
};

TEST_F(ShakeableTransformTest, BigTraumaGivesFullStrengthThatFadesInTwoThirdsOfASecond) {
    EXPECT_GE(shake.seed, 0.0f);
    EXPECT_LE(shake.seed, 1.0f);
    shake.AddBigTrauma();
    EXPECT_FLOAT_EQ(shake.ShakeStrength(), 1.0f);
    // 20 frames are 1/3 s, and trauma falls from 1 to 0.5, which is 1.5 per second. The default
    // exponent of 2 turns that into 0.5 * 0.5 = 0.25.
    engine.RunFrames(20);
    EXPECT_NEAR(shake.trauma, 0.5f, 1e-5f);
    EXPECT_NEAR(shake.ShakeStrength(), 0.25f, 1e-5f) << "half the trauma, a quarter of the strength";
    engine.RunFrames(20);
    EXPECT_NEAR(shake.trauma, 0.0f, 1e-5f) << "gone after 40 frames of 1/60 s, up to float rounding";
    // One more frame takes off any rounding remainder, and the clamp at zero then makes the exact
    // comparison possible.
    engine.RunFrame();
    EXPECT_EQ(shake.trauma, 0.0f);
}

TEST_F(ShakeableTransformTest, TraumaStaysWithinZeroAndOne) {
    shake.AddBigTrauma();
    shake.AddMiddleTrauma();
    shake.AddSmallTrauma();
    shake.InduceStress(5.0f);
    EXPECT_FLOAT_EQ(shake.trauma, 1.0f);
    // From 1, a stress of -3 ends at 0 and not at -2. No debt is kept, so the small trauma that
    // follows counts in full as 0.3.
    shake.InduceStress(-3.0f);
    EXPECT_FLOAT_EQ(shake.trauma, 0.0f);
    shake.AddSmallTrauma();
    EXPECT_FLOAT_EQ(shake.trauma, 0.3f);
}

TEST_F(ShakeableTransformTest, ShakesWithinItsLimitsAndRestsAtZero) {
    shake.InduceStress(1.0f);
    // Trauma stays at 1, so all 60 frames are measured at full strength.
    shake.recoverySpeed = 0.0f;
    float largest = 0.0f;
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame();
        const glm::vec3 p = go.GetTransform().GetLocalPosition();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(std::abs(p[axis]), shake.maximumTranslationShake[axis] + 1e-5f);
            largest = std::max(largest, std::abs(p[axis]));
        }
        const glm::vec3 angles = Mathf::EulerAngles(go.GetTransform().GetLocalRotation());
        for (int axis = 0; axis < 3; ++axis) {
            // DeltaAngle gives the shortest signed turn from zero, so an angle of 358 would count
            // as 2 degrees and not break the limit.
            EXPECT_LE(std::abs(Mathf::DeltaAngle(0.0f, angles[axis])), shake.maximumAngularShake[axis] + 1e-3f);
        }
        moved = moved || glm::length(p) > 1e-3f;
    }
    EXPECT_TRUE(moved);
    EXPECT_GT(largest, 0.05f) << "the noise actually reaches a fair share of the limit";

    shake.trauma = 0.0f;
    // The component writes the local position even when at rest, so a position set from outside is
    // lost at the next frame. Anything that must place the object has to move its parent.
    go.GetTransform().SetLocalPosition({3, 3, 3});
    engine.RunFrame();
    EXPECT_EQ(go.GetTransform().GetLocalPosition(), glm::vec3(0.0f));
    EXPECT_LT(Mathf::Angle(go.GetTransform().GetLocalRotation(), glm::quat(1, 0, 0, 0)), 1e-4f);
}

// The offset follows trauma ^ exponent: at half trauma, exponent 2 shakes half as
// far as exponent 1 does with the same noise.
TEST_F(ShakeableTransformTest, TheOffsetScalesWithTraumaRaisedToTheExponent) {
    ShakeableTransform& linear = engine.CreateGameObject("linear", &holder.GetTransform()).AddComponent<ShakeableTransform>();
    // The same seed, and frames run together, give both shakers the same noise; only the exponent
    // differs.
    linear.seed = shake.seed;
    linear.traumaExponent = 1.0f;
    for (ShakeableTransform* s : {&shake, &linear}) {
        s->recoverySpeed = 0.0f;
        s->InduceStress(0.5f);
    }
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        engine.RunFrame();
        const glm::vec3 squared = go.GetTransform().GetLocalPosition();
        const glm::vec3 plain = linear.GetTransform().GetLocalPosition();
        // At trauma 0.5 the strengths are 0.25 and 0.5, hence the factor of one half on each axis.
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(squared[axis], 0.5f * plain[axis], 1e-5f);
        largest = std::max(largest, glm::length(plain));
    }
    EXPECT_GT(largest, 1e-3f);  // the noise moved them
}

}  // namespace
