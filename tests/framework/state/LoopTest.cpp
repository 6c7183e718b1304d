/*
 * Checks that Loop::DoWhile runs its body at least once and stops when the condition fails or the
 * attempt bound is reached.
 */
#include <gtest/gtest.h>

#include "framework/state/Loop.h"

using KeldoGames::Loop;

namespace {

struct DoWhileCase {
    int trueForRuns;  // the condition answers true after this many runs
    int attemptCount;
    int expectedRuns;
};

TEST(LoopTest, DoWhileRunsUntilTheConditionFailsOrTheBound) {
    // For {3, 10, 4} the condition holds after runs 1 to 3 and fails after the 4th. Bounds of 0
    // and -5 still give one run.
    const DoWhileCase cases[] = {
        {1000, 10, 10}, {0, 10, 1}, {3, 10, 4}, {1000, 1, 1}, {1000, 0, 1}, {1000, -5, 1}, {9, 10, 10},
    };
    for (const auto& c : cases) {
        int runs = 0, tests = 0;
        Loop::DoWhile([&] { ++tests; return runs <= c.trueForRuns; }, [&] { ++runs; }, c.attemptCount);
        EXPECT_EQ(runs, c.expectedRuns) << c.trueForRuns << " / " << c.attemptCount;
        EXPECT_EQ(tests, runs) << "the condition is tested after every run, the last one too";
    }
    int runs = 0;
    // With no bound given, a condition that stays true ends after ten runs.
    Loop::DoWhile([] { return true; }, [&] { ++runs; });
    EXPECT_EQ(runs, 10);
}

}  // namespace
