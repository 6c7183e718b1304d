/*
 * Walks, random picks and shuffles over lists are checked here for the indices they visit, the
 * bounds they accept and the random numbers they use. A walk covers a whole list or a start and
 * count, and hands its items to a callback that records them for comparison. Number lists hold ten
 * times the index, so an item shows which position it was read from. The pick test installs a
 * generator of its own and removes it at the end, while the shuffle tests use the one that
 * RandomNumberGenerator returns.
 */
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/utilities/ListUtility.h"

using KeldoGames::ListUtility;

namespace {

// Item i is i * 10, so Numbers(3) gives 0, 10, 20 and Numbers(0) an empty list. The values ascend,
// which lets the shuffle test sort a list and compare it with a fresh one.
std::vector<int> Numbers(int count) {
    std::vector<int> list(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) list[static_cast<std::size_t>(i)] = i * 10;
    return list;
}

struct WalkCase {
    const char* name;
    bool backwards;
    int start, count;
    std::vector<int> expectedIndices;
};

TEST(ListUtilityTest, WalksVisitTheIndicesTheirBoundsName) {
    // The count is a number of steps, not an end index. With nine items 9 / 2 is 4, so the two
    // half walks stop at 3 and 5 and neither visits the middle index 4. A count of zero or less
    // visits nothing.
    const WalkCase cases[] = {
        {"forward 5,3", false, 5, 3, {5, 6, 7}},
        {"back 7,3", true, 7, 3, {7, 6, 5}},
        {"first half of 9", false, 0, 9 / 2, {0, 1, 2, 3}},
        {"last half of 9", true, 8, 9 / 2, {8, 7, 6, 5}},
        {"zero count", false, 3, 0, {}},
        {"negative count", true, 3, -2, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> list = Numbers(9);
        std::vector<int> visited;
        auto record = [&](int& item, int index) {
            EXPECT_EQ(item, index * 10) << c.name;
            visited.push_back(index);
        };
        if (c.backwards) {
            ListUtility::IterateBack(list, c.start, c.count, record);
        } else {
            ListUtility::Iterate(list, c.start, c.count, record);
        }
        EXPECT_EQ(visited, c.expectedIndices) << c.name;
    }
}

TEST(ListUtilityTest, WholeListFormsTakeEitherCallbackShape) {
    std::array<int, 4> list{1, 2, 3, 4};
    std::vector<int> items;
    ListUtility::Iterate(list, [&](int item) { items.push_back(item); });
    ListUtility::IterateBack(list, [&](int item) { items.push_back(item); });
    std::vector<int> indices;
    ListUtility::IterateBack(list, [&](int&, int index) { indices.push_back(index); });
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4, 4, 3, 2, 1}));
    EXPECT_EQ(indices, (std::vector<int>{3, 2, 1, 0}));

    int plain[3] = {7, 8, 9};  // a C array is a list too; the callback gets a copy
    int sum = 0;
    // The increments reach only the copies: 8 + 9 + 10 makes 27, while the array still ends in 9.
    ListUtility::Iterate(plain, [&](int& item) { sum += ++item; });
    EXPECT_EQ(sum, 27);
    EXPECT_EQ(plain[2], 9);
}

// The argument stays valid while the callback grows the list (and so moves
// its storage): the timer pump's callbacks add timers as they run.
TEST(ListUtilityTest, ACallbackThatGrowsTheListStillReadsItsArgument) {
    std::vector<std::string> list{"a long text that lives on the heap", "b"};
    // Asks for no spare capacity, so that the first push_back inside the callback has to move the
    // strings to new storage while item is still in use.
    list.shrink_to_fit();
    std::vector<std::string> seen;
    ListUtility::Iterate(list, [&](const std::string& item, int index) {
        for (int i = 0; i < 8; ++i) list.push_back("x" + std::to_string(index));
        // Reads item after the growth on purpose; a reference into the old storage would dangle by
        // now.
        seen.push_back(item);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a long text that lives on the heap", "b"}));
    // The number of steps is fixed before the walk begins: two callbacks add eight strings each, 2
    // + 16 = 18, and the added ones are not visited.
    EXPECT_EQ(list.size(), 18u);
}

// An empty list is a special case: bounds such as 4, 10 call nothing and do not throw, although a
// list that has items throws when a walk runs past its end.
TEST(ListUtilityTest, EmptyListsCallNothingWhateverTheBounds) {
    std::vector<int> empty;
    int calls = 0;
    auto count = [&](int) { ++calls; };
    ListUtility::Iterate(empty, count);
    ListUtility::IterateBack(empty, count);  // its start index would be -1
    ListUtility::Iterate(empty, 4, 10, count);
    ListUtility::IterateBack(empty, 3, 2, count);
    EXPECT_EQ(calls, 0);
}

// Erasing at the visited index shifts only the items above it, and a backward walk has already
// passed those. The indices still to come therefore keep their items.
TEST(ListUtilityTest, RemovingTheVisitedElementDuringABackwardWalkVisitsEachOnce) {
    std::vector<int> list = Numbers(6);
    std::vector<int> visited;
    ListUtility::IterateBack(list, [&](int item, int index) {
        visited.push_back(item);
        list.erase(list.begin() + index);
    });
    EXPECT_EQ(visited, (std::vector<int>{50, 40, 30, 20, 10, 0}));
    EXPECT_TRUE(list.empty());
}

// Bounds are checked step by step, not up front: from 1 with count 5 over three items, 1 and 2 are
// visited and index 3 throws. In the shrinking walk, index 0 removes 0 and index 1 removes 20,
// which leaves one item when index 2 is read.
TEST(ListUtilityTest, ABoundPastTheListsEndIsAnOutOfRangeFault) {
    std::vector<int> list = Numbers(3);
    std::vector<int> visited;
    EXPECT_THROW(ListUtility::Iterate(list, 1, 5, [&](int, int i) { visited.push_back(i); }),
                 std::out_of_range);
    EXPECT_EQ(visited, (std::vector<int>{1, 2}));  // the valid part ran first

    // Shrinking the list during a forward walk runs into the fixed bound.
    EXPECT_THROW(ListUtility::Iterate(list, [&](int, int i) { list.erase(list.begin() + i); }),
                 std::out_of_range);

    // Without a callback the elements are still read, and so still checked.
    std::function<void(int, int)> none;
    std::vector<int> two = Numbers(2);
    EXPECT_NO_THROW(ListUtility::Iterate(two, none));
    EXPECT_THROW(ListUtility::IterateBack(two, 2, 1, none), std::out_of_range);
}

TEST(ListUtilityTest, RandomPickUsesTheGamesGenerator) {
    platform::RandomGenerator game(5);
    // The current generator is held by pointer and this one is a local, so it has to be unset
    // before the test returns.
    platform::Random::SetCurrent(&game);
    std::vector<int> one{42};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ListUtility::GetRandomValue(one), 42);

    std::deque<int> several{1, 2, 3};
    std::map<int, int> seen;
    // With 300 draws from three values, missing one of them by chance is practically impossible.
    for (int i = 0; i < 300; ++i) ++seen[ListUtility::GetRandomValue(several)];
    EXPECT_EQ(seen.size(), 3u);

    std::vector<int> empty;
    EXPECT_THROW(ListUtility::GetRandomValue(empty), std::out_of_range);
    platform::Random::SetCurrent(nullptr);
}

TEST(ListUtilityTest, ShuffleDrawsOncePerElementButOne) {
    auto& random = ListUtility::RandomNumberGenerator();
    for (int n : {0, 1, 2, 7}) {
        std::vector<int> list = Numbers(n);
        // A copy taken before the shuffle, whereas random is a reference and moves on with it.
        // Making the expected draws on the copy must bring both to the same state: for n = 7 the
        // bounds are 7, 6, 5, 4, 3, 2, and for 0 or 1 there is no draw.
        platform::RandomGenerator replay = random;
        ListUtility::Shuffle(list);
        for (int k = n; k > 1; --k) replay.NextBelow(static_cast<std::uint32_t>(k));
        EXPECT_EQ(random, replay) << n;
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, Numbers(n)) << n;
    }
}

TEST(ListUtilityTest, ShuffleMakesEveryOrderEquallyLikely) {
    // An off-by-one in the draw (e.g. k in [0, n - 1)) would never leave the
    // order unchanged, or would favour some orders.
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 6000; ++i) {
        // Starts from the same order each time; shuffling the previous result again would even out
        // a bias and hide it.
        std::vector<int> list{0, 1, 2};
        ListUtility::Shuffle(list);
        ++orders[list];
    }
    // The loop below sees just the orders that occurred, so a missing one has to be caught here.
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, times] : orders) {
        // Each of the six orders is expected 6000 / 6 = 1000 times with a standard deviation of
        // about 29, so a margin of 150 is some five deviations wide.
        EXPECT_GT(times, 850);
        EXPECT_LT(times, 1150);
    }
}

}  // namespace
