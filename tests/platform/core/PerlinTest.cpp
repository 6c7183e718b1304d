/*
 * Samples the noise function at fixed points and checks its range, spread, smoothness, repetition
 * and handling of extreme coordinates.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/core/Perlin.h"

using platform::Perlin;

namespace {

TEST(PerlinTest, StaysInUnitRangeAndVaries) {
    float lowest = 1.0f, highest = 0.0f;
    // Covers x from about -51.9 to 51.7 and y from about -8.7 to 8.4, so negative coordinates
    // count too.
    for (int i = -300; i < 300; ++i) {
        for (int j = -30; j < 30; ++j) {
            const float v = Perlin::Noise(i * 0.173f, j * 0.291f);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    // Noise that hugs 0.5 would make a shake imperceptible.
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
}

TEST(PerlinTest, IsSmoothDeterministicAndPeriodic) {
    const float step = 0.001f;
    for (float x = 0.0f; x < 8.0f; x += 0.37f) {
        const float here = Perlin::Noise(x, 1.7f);
        EXPECT_NEAR(Perlin::Noise(x + step, 1.7f), here, 0.01f) << x;
        EXPECT_EQ(Perlin::Noise(x, 1.7f), here);
        // Shifts the axes in opposite directions by one period of 256. The tolerance is needed
        // because adding 256 rounds away low bits of the float.
        EXPECT_NEAR(Perlin::Noise(x + 256.0f, 1.7f - 256.0f), here, 1e-4f) << x;
    }
    EXPECT_EQ(Perlin::Noise(3.0f, -4.0f), 0.5f);  // lattice points
}

TEST(PerlinTest, OddInputGivesTheMidValueInsteadOfFaulting) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Perlin::Noise(std::nanf(""), 1.0f), 0.5f);
    EXPECT_EQ(Perlin::Noise(1.0f, -inf), 0.5f);
    // Finite, but far beyond any integer type's range, so only the bounds are asserted, not a
    // value.
    const float huge = Perlin::Noise(3.0e30f, -7.0e25f);
    EXPECT_GE(huge, 0.0f);
    EXPECT_LE(huge, 1.0f);
}

}  // namespace
