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

// Handlers subscribed during a raise wait until it ends, in order, however
// many there are (the handlers being called must not move under the raise),
// and one of them unsubscribed before the raise ends is never called.
TEST(EventTest, ManySubscribedDuringRaiseJoinInOrder) {
    Event<> e;
    std::vector<int> calls;
    Subscription doomed;
    e.Subscribe([&] {
        if (!calls.empty()) return;
        calls.push_back(0);
        for (int i = 1; i <= 40; ++i) {
            Subscription s = e.Subscribe([&calls, i] { calls.push_back(i); });
            if (i == 7) doomed = s;
        }
        e.Unsubscribe(doomed);
    });
    e.Raise();
    EXPECT_EQ(calls, std::vector<int>{0});
    calls.clear();
    calls.push_back(-1);
    e.Raise();
    std::vector<int> expected{-1};
    for (int i = 1; i <= 40; ++i)
        if (i != 7) expected.push_back(i);
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(e.SubscriberCount(), 40u);
}
