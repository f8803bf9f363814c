/*
 * Checks a filter that runs its test on each item as it is published, so variables captured by
 * reference can change the outcome between items. It is also tried in front of a throttle and
 * after disposal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/rx/EventStream.h"
#include "engine/rx/ThrottleFirst.h"
#include "engine/rx/Where.h"

using engine::EventStream;
using engine::Subscription;

TEST(Where, PassesOnlyItemsThatHoldTheirTestAtTheMomentTheyCome) {
    EventStream<int> numbers;
    int threshold = 2;
    std::vector<int> passed;
    Subscription subscription = engine::Where(numbers, [&](const int& n) {
                                    return n > threshold;
                                }).Subscribe([&](const int& n) { passed.push_back(n); });
    for (int n : {1, 3, 2, 5}) numbers.Publish(n);
    // 3 passed under the threshold of 2 and is now refused; only 6 gets through.
    threshold = 4;
    for (int n : {3, 6}) numbers.Publish(n);
    EXPECT_EQ(passed, (std::vector<int>{3, 5, 6}));
}

TEST(Where, ItemsFilteredOutDoNotStartAThrottleInterval) {
    // A queue that is full for a while must generate at once when it has room again.
    float now = 0.0f;
    bool room = true;
    EventStream<int> frames;
    std::vector<float> passedAt;
    // The item at 1.5 is refused before the throttle sees it. With the throttle first, that item
    // would open an interval until 2.5 and the one at 1.6 would be lost.
    Subscription subscription =
        engine::ThrottleFirst(engine::Where(frames, [&](const int&) { return room; }), 1.0f, [&] {
            return now;
        }).Subscribe([&](const int&) { passedAt.push_back(now); });
    frames.Publish(0);
    room = false;
    now = 1.5f;
    frames.Publish(0);
    room = true;
    now = 1.6f;
    frames.Publish(0);
    EXPECT_EQ(passedAt, (std::vector<float>{0.0f, 1.6f}));
}

TEST(Where, DisposingTheSubscriptionStopsDelivery) {
    EventStream<int> numbers;
    int count = 0;
    Subscription subscription =
        engine::Where(numbers, [](const int&) { return true; }).Subscribe([&](const int&) { ++count; });
    numbers.Publish(1);
    subscription.Dispose();
    numbers.Publish(2);
    EXPECT_EQ(count, 1);
    // Disposal must reach through the filter and detach it from the source.
    EXPECT_EQ(numbers.SubscriberCount(), 0u);
}
