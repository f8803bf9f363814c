/*
 * Checks a container that owns subscriptions and ends them together, on request or when it is
 * destroyed. Each subscription carries an action that records its own disposal. After Clear the
 * bag keeps what is added next; after Dispose it ends a newcomer at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/rx/SubscriptionBag.h"

using engine::Subscription;
using engine::SubscriptionBag;

TEST(SubscriptionBag, DisposeEndsEverySubscriptionInTheOrderAdded) {
    std::vector<int> disposed;
    SubscriptionBag bag;
    // The index is captured by value, so each action records its own number after the loop has
    // ended.
    for (int i = 0; i < 3; ++i) bag.Add(Subscription([&disposed, i] { disposed.push_back(i); }));
    EXPECT_EQ(bag.Count(), 3u);
    bag.Dispose();
    EXPECT_EQ(disposed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(bag.Count(), 0u);
    bag.Dispose();
    EXPECT_EQ(disposed.size(), 3u);
}

TEST(SubscriptionBag, DestroyingTheBagDisposesItsSubscriptions) {
    int disposals = 0;
    {
        SubscriptionBag bag;
        bag.Add(Subscription([&] { ++disposals; }));
        bag.Add(Subscription([&] { ++disposals; }));
    }
    EXPECT_EQ(disposals, 2);
}

TEST(SubscriptionBag, AddingToADisposedBagDisposesAtOnce) {
    int disposals = 0;
    SubscriptionBag bag;
    bag.Dispose();
    bag.Add(Subscription([&] { ++disposals; }));
    EXPECT_EQ(disposals, 1);
    EXPECT_EQ(bag.Count(), 0u);
}

TEST(SubscriptionBag, ClearDisposesButKeepsTheBagOpen) {
    int disposals = 0;
    SubscriptionBag bag;
    bag.Add(Subscription([&] { ++disposals; }));
    bag.Clear();
    EXPECT_EQ(disposals, 1);
    bag.Add(Subscription([&] { ++disposals; }));
    EXPECT_EQ(disposals, 1);
    EXPECT_EQ(bag.Count(), 1u);
    EXPECT_FALSE(bag.IsDisposed());
}

TEST(SubscriptionBag, SubscriptionAddedWhileDisposingIsDisposedToo) {
    int lateDisposals = 0;
    SubscriptionBag bag;
    // The action adds to the bag in the middle of the bag's own Dispose; the newcomer must end too
    // instead of staying held.
    bag.Add(Subscription([&] { bag.Add(Subscription([&] { ++lateDisposals; })); }));
    bag.Dispose();
    EXPECT_EQ(lateDisposals, 1);
}
