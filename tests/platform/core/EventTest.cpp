/*
 * Checks that a raise keeps its order while handlers subscribe and unsubscribe in the middle of
 * it, including a handler that removes itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"

using platform::Event;
using platform::Subscription;

TEST(EventTest, RaisesInOrderAndToleratesChangesDuringRaise) {
    Event<int> e;
    std::vector<int> calls;
    Subscription second;
    e.Subscribe([&](int v) {
        // An entry is the raised value times ten plus the handler's number: 23 is handler 3 called
        // with 2.
        calls.push_back(v * 10 + 1);
        // In the second raise this subscription is already gone, and removing it again changes
        // nothing.
        e.Unsubscribe(second);                                     // removed: not called this raise
        e.Subscribe([&](int w) { calls.push_back(w * 10 + 3); });  // added: first called next raise
    });
    second = e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{11}));
    calls.clear();
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{21, 23}));
    // The first handler and one added by each of the two raises.
    EXPECT_EQ(e.SubscriberCount(), 3u);
}

TEST(EventTest, HandlerMayUnsubscribeItself) {
    Event<> e;
    int n = 0;
    Subscription self;
    self = e.Subscribe([&] {
        ++n;
        e.Unsubscribe(self);
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(e.HasSubscribers());
}
