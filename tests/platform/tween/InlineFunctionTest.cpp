#include "platform/tween/InlineFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using platform::InlineFunction;

namespace {

using Small = InlineFunction<int(int), 32>;

// A callable that holds a shared count: its use count tells how many copies
// live, so a leak or a double destruction shows.
template <std::size_t Extra>
struct Counting {
    std::shared_ptr<int> base;
    std::array<char, Extra> pad{};
    int operator()(int x) const { return *base + x; }
};

}  // namespace

// In its room or on the heap, a callable survives copies, moves and
// reassignment, and every copy is destroyed exactly once.
TEST(InlineFunction, CopiesMovesAndDestroysWhatItHoldsInPlaceOrOnTheHeap) {
    static_assert(Small::FitsInPlace<Counting<8>>());
    static_assert(!Small::FitsInPlace<Counting<64>>());
    auto check = [](auto callable, const char* where) {
        std::shared_ptr<int> base = callable.base;
        {
            Small f = callable;
            EXPECT_EQ(base.use_count(), 3) << where;
            Small copy = f;
            Small moved = std::move(copy);
            EXPECT_FALSE(copy) << where;
            EXPECT_EQ(moved(2), 42) << where;
            EXPECT_EQ(base.use_count(), 4) << where;
            f = moved;  // over a live one
            EXPECT_EQ(base.use_count(), 4) << where;
            moved = [](int x) { return x; };
            EXPECT_EQ(moved(7), 7) << where;
            EXPECT_EQ(base.use_count(), 3) << where;
            f = nullptr;
            EXPECT_FALSE(f) << where;
        }
        EXPECT_EQ(base.use_count(), 2) << where;
    };
    check(Counting<8>{std::make_shared<int>(40)}, "in place");
    check(Counting<64>{std::make_shared<int>(40)}, "on the heap");
}

TEST(InlineFunction, BehavesAsStdFunctionForEmptyCallablesAndDroppedResults) {
    EXPECT_FALSE(Small(std::function<int(int)>()));
    EXPECT_FALSE(Small(static_cast<int (*)(int)>(nullptr)));
    EXPECT_FALSE(Small());
    EXPECT_THROW(Small()(1), std::bad_function_call);
    Small f = std::function<int(int)>([](int x) { return x * 2; });
    EXPECT_EQ(f(4), 8);
    int seen = 0;
    InlineFunction<void(int), 16> setter = [&seen](int x) { return seen = x; };  // its result is dropped
    setter(5);
    EXPECT_EQ(seen, 5);
}
