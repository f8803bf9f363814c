/*
 * Checks how the latest items of several sources are combined into one tuple or list. Nothing is
 * delivered until each source has produced something; after that, a new item from one source is
 * delivered together with the last items of the others. Observable values have an item ready on
 * subscription, while event streams deliver just what is published later, and the tests use both
 * to reach the waiting and the running state.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/rx/CombineLatest.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableValue.h"

using engine::CombineLatest;
using engine::EventStream;
using engine::ObservableValue;
using engine::Subscription;

TEST(CombineLatest, FiresOnceOnSubscribeAndOncePerChange) {
    ObservableValue<int> add;
    ObservableValue<int> merge;
    ObservableValue<int> expand;
    std::vector<std::tuple<int, int, int>> received;
    Subscription subscription =
        CombineLatest(add, merge, expand).Subscribe([&](const std::tuple<int, int, int>& levels) {
            received.push_back(levels);
        });
    EXPECT_EQ(received, (std::vector<std::tuple<int, int, int>>{{0, 0, 0}}));
    add.SetValue(1);
    expand.SetValue(1);
    // The value is 0 already, so setting it again is no change and adds no tuple.
    merge.SetValue(0);
    EXPECT_EQ(received, (std::vector<std::tuple<int, int, int>>{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}));
}

TEST(CombineLatest, WaitsUntilEverySourceHasDelivered) {
    EventStream<int> numbers;
    EventStream<char> letters;
    std::vector<std::tuple<int, char>> received;
    Subscription subscription =
        CombineLatest(numbers.AsObservable(), letters.AsObservable())
            .Subscribe([&](const std::tuple<int, char>& pair) { received.push_back(pair); });
    numbers.Publish(1);
    // Replaces the 1 while the letters are still awaited, so the first pair holds 2 and the 1 is
    // lost.
    numbers.Publish(2);
    EXPECT_TRUE(received.empty());
    letters.Publish('a');
    numbers.Publish(3);
    EXPECT_EQ(received, (std::vector<std::tuple<int, char>>{{2, 'a'}, {3, 'a'}}));
}

TEST(CombineLatest, DisposingStopsEverySource) {
    ObservableValue<float> distance(1.0f);
    ObservableValue<float> radius(0.5f);
    int calls = 0;
    Subscription subscription =
        CombineLatest(distance, radius).Subscribe([&](const std::tuple<float, float>&) { ++calls; });
    subscription.Dispose();
    distance.SetValue(2.0f);
    radius.SetValue(1.0f);
    // The one call came from subscribing, when both values were at hand.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(distance.SubscriberCount(), 0u);
    EXPECT_EQ(radius.SubscriberCount(), 0u);
}

TEST(CombineLatest, SubscriberDisposingItselfInItsHandlerGetsNothingMore) {
    ObservableValue<int> a;
    ObservableValue<int> b;
    int calls = 0;
    // Declared before subscribing so that the handler can refer to it. The handler already runs
    // during Subscribe, with (0, 0), and leaves the still empty subscription alone then.
    Subscription subscription;
    subscription = CombineLatest(a, b).Subscribe([&](const std::tuple<int, int>& values) {
        ++calls;
        if (std::get<0>(values) == 1) subscription.Dispose();
    });
    a.SetValue(1);
    a.SetValue(2);
    b.SetValue(2);
    // The calls are for (0, 0) and (1, 0); the handler disposes itself in the second.
    EXPECT_EQ(calls, 2);
}

TEST(CombineLatest, EachSubscriptionCombinesOnItsOwn) {
    EventStream<int> x;
    EventStream<int> y;
    auto combined = CombineLatest(x.AsObservable(), y.AsObservable());
    int first = 0;
    int second = 0;
    Subscription s1 = combined.Subscribe([&](const std::tuple<int, int>&) { ++first; });
    x.Publish(1);
    // Subscribes after x has published, so it has no item of x and the y below completes the first
    // subscription alone.
    Subscription s2 = combined.Subscribe([&](const std::tuple<int, int>&) { ++second; });
    y.Publish(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(CombineLatest, AListOfSourcesDeliversTheirLatestItemsInListOrderOnceEachHasDelivered) {
    ObservableValue<int> add;
    ObservableValue<int> merge(2);
    EventStream<int> expand;
    std::vector<std::vector<int>> received;
    Subscription subscription =
        CombineLatest(std::vector{add.AsObservable(), merge.AsObservable(), expand.AsObservable()})
            .Subscribe([&](const std::vector<int>& levels) { received.push_back(levels); });
    add.SetValue(1);
    EXPECT_TRUE(received.empty()) << "the stream has delivered nothing yet";
    expand.Publish(5);
    merge.SetValue(3);
    // The list has add's 1, merge's initial 2 and the published 5; add's earlier 0 was replaced
    // while waiting.
    EXPECT_EQ(received, (std::vector<std::vector<int>>{{1, 2, 5}, {1, 3, 5}}));
    subscription.Dispose();
    add.SetValue(9);
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(add.SubscriberCount(), 0u);
}

// With no sources, the condition that each has delivered would hold at once, yet no empty list may
// be sent.
TEST(CombineLatest, AnEmptyListDeliversNothing) {
    int calls = 0;
    Subscription subscription =
        CombineLatest(std::vector<engine::Observable<int>>{}).Subscribe([&](const std::vector<int>&) { ++calls; });
    EXPECT_EQ(calls, 0);
}
