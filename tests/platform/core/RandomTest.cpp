/*
 * Pins down the seeded generator and the static facade in front of it. The generator tests use
 * fixed seeds, so even the statistical bounds give the same result on each run. The facade test
 * compares a generator installed as current with a twin of the same seed, which works only while
 * both make the same draws in the same order.
 */
#include <climits>
#include <set>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/core/RandomGenerator.h"

using platform::Random;
using platform::RandomGenerator;

namespace {

// A seeded run must replay byte for byte on every machine, so the raw stream is
// pinned: a change here breaks every stored replay and report.
TEST(RandomGeneratorTest, SeedFixesTheSequenceOnEveryMachine) {
    RandomGenerator a(12345);
    RandomGenerator b(12345);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextUInt(), b.NextUInt());

    // The published PCG32 reference vector (seed 42, stream 54).
    RandomGenerator reference(42, 54);
    const std::uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                      0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t value : expected) EXPECT_EQ(reference.NextUInt(), value);

    // Reseeding passes no stream, yet the first value of stream 54 must come back: the sequence
    // restarts and the stream is kept.
    reference.SetSeed(42);
    EXPECT_EQ(reference.NextUInt(), expected[0]);
    EXPECT_EQ(reference.Seed(), 42u);
    RandomGenerator otherSeed(43, 54);
    EXPECT_NE(otherSeed.NextUInt(), expected[0]);
}

TEST(RandomGeneratorTest, IntegerRangeExcludesTheMaximumAndCoversTheRest) {
    RandomGenerator random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // The seven values are -3 to 3; 4 is excluded.
    EXPECT_EQ(seen.size(), 7u);
}

TEST(RandomGeneratorTest, IntegerRangeDegenerateAndExtremeBounds) {
    RandomGenerator random(7);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(0, 1), 0);
    for (int i = 0; i < 200; ++i) {
        // The first bound stays included and the second excluded when they are swapped, so the
        // results are 3, 4 and 5.
        const int reversed = random.Range(5, 2);  // (2, 5]
        ASSERT_GT(reversed, 2);
        ASSERT_LE(reversed, 5);
        // The width here is 2^32 - 1, which overflows a signed int subtraction.
        const int wide = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
}

TEST(RandomGeneratorTest, FloatDrawsStayInsideTheirClosedIntervals) {
    RandomGenerator random(99);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float r = random.Range(-2.5f, 7.25f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.25f);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(random.Range(3.5f, 3.5f), 3.5f);
}

TEST(RandomGeneratorTest, GeometricDrawsHaveTheirShapes) {
    RandomGenerator random(3);
    glm::vec3 sum(0.0f);
    for (int i = 0; i < 3000; ++i) {
        ASSERT_LE(glm::length(random.InsideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(random.InsideUnitSphere()), 1.0f + 1e-6f);
        const glm::vec3 d = random.OnUnitSphere();
        ASSERT_NEAR(glm::length(d), 1.0f, 1e-5f);
        // The mean of 3000 independent unit vectors has a typical length near 1/sqrt(3000), about
        // 0.018, well under the bound below.
        sum += d;
    }
    // Uniform directions average out near the centre.
    EXPECT_LT(glm::length(sum / 3000.0f), 0.06f);
}

TEST(RandomTest, FacadeDrawsFromTheCurrentGenerator) {
    RandomGenerator engineOwned(42);
    RandomGenerator replay(42);
    Random::SetCurrent(&engineOwned);
    EXPECT_EQ(&Random::Current(), &engineOwned);
    EXPECT_EQ(Random::Range(0, 1000), replay.Range(0, 1000));
    EXPECT_EQ(Random::Value(), replay.Value());
    Random::InitState(42);
    EXPECT_EQ(engineOwned, RandomGenerator(42));
    // The installed generator is a local, so it is detached before it goes out of scope; Current()
    // still has to return some other generator.
    Random::SetCurrent(nullptr);
    EXPECT_NE(&Random::Current(), &engineOwned);
}

}  // namespace
