/*
 * Checks a float interval whose upper end never lies below its lower one, covering construction,
 * mapping, clamping and random draws. The mapping cases run one table through four methods, and
 * the random case compares the range's draws with a second generator of the same seed.
 */
#include <gtest/gtest.h>

#include "framework/utilities/FloatRange.h"
#include "framework/utilities/FloatRangeSliderAttribute.h"
#include "platform/core/Random.h"

using KeldoGames::FloatRange;

namespace {

// An upper bound below the minimum is raised to it, not swapped: (5, 2) becomes (5, 5). A single
// argument sets both ends.
TEST(FloatRangeTest, ConstructionKeepsMaxAtLeastMin) {
    EXPECT_EQ(FloatRange(5, 2), FloatRange(5, 5));
    EXPECT_EQ(FloatRange(3), FloatRange(3, 3));
    EXPECT_EQ(FloatRange(-1, 4).Max(), 4.0f);
    EXPECT_EQ(KeldoGames::FloatRangeSliderAttribute(10, 0.1f).Max, 10.0f);
}

// The input plays two roles: a 0..1 fraction for Lerp, and a value on the range's own scale for
// the other three methods.
struct MappingCase {
    float input, lerp, inverseLerp, clamp;
    bool inRange;
};

// For the range 2..6, Lerp(0.5) is 2 + 0.5 * 4 = 4 and InverseLerp(3) is (3 - 2) / 4 = 0.25. Both
// ends count as inside.
TEST(FloatRangeTest, MappingsClampToTheRange) {
    const FloatRange range(2, 6);
    EXPECT_EQ(range.Avg(), 4.0f);
    const MappingCase cases[] = {
        // input  Lerp(input)  InverseLerp(input)  Clamp(input)  IsInRange
        {-1.0f, 2.0f, 0.0f, 2.0f, false},
        {0.0f, 2.0f, 0.0f, 2.0f, false},
        {0.5f, 4.0f, 0.0f, 2.0f, false},
        {1.5f, 6.0f, 0.0f, 2.0f, false},
        {2.0f, 6.0f, 0.0f, 2.0f, true},
        {3.0f, 6.0f, 0.25f, 3.0f, true},
        {6.0f, 6.0f, 1.0f, 6.0f, true},
        {9.0f, 6.0f, 1.0f, 6.0f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(range.Lerp(c.input), c.lerp) << c.input;
        EXPECT_EQ(range.InverseLerp(c.input), c.inverseLerp) << c.input;
        EXPECT_EQ(range.Clamp(c.input), c.clamp) << c.input;
        EXPECT_EQ(range.IsInRange(c.input), c.inRange) << c.input;
    }
    // The range collapses to (5, 5), where the usual division would be by zero. The answer is 0 on
    // either side and on the point itself.
    for (float v : {-10.0f, 5.0f, 100.0f}) EXPECT_EQ(FloatRange(5, 2).InverseLerp(v), 0.0f);
}

TEST(FloatRangeTest, RandomValueStaysInsideAndUsesTheGamesGenerator) {
    platform::RandomGenerator game(11), replay(11);
    platform::Random::SetCurrent(&game);
    const FloatRange range(0.1f, 10.0f);
    for (int i = 0; i < 500; ++i) {
        const float v = range.RandomValueInRange();
        ASSERT_TRUE(range.IsInRange(v)) << v;
        // Exact equality holds only if each call makes one draw from the current generator with
        // these bounds. An extra draw would shift the later values.
        ASSERT_EQ(v, replay.Range(0.1f, 10.0f));
    }
    EXPECT_EQ(FloatRange(7).RandomValueInRange(), 7.0f);
    // The current generator is set by address and game is a local, so it is unset before game goes
    // out of scope.
    platform::Random::SetCurrent(nullptr);
}

}  // namespace
