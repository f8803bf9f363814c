/*
 * Checks an operator that lets one item through and then drops the rest until the interval since
 * that item has passed. Its clock is a lambda reading the local now, so each test sets the time
 * before it publishes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/rx/EventStream.h"
#include "engine/rx/ThrottleFirst.h"
#include "engine/rx/Unit.h"

using engine::EventStream;
using engine::Subscription;
using engine::ThrottleFirst;
using engine::Unit;

TEST(ThrottleFirst, FirstItemPassesAndItemsWithinTheIntervalAreDropped) {
    float now = 0.0f;
    EventStream<int> frames;
    std::vector<float> passedAt;
    Subscription subscription = ThrottleFirst(frames, 0.5f, [&] { return now; }).Subscribe([&](const int&) {
        passedAt.push_back(now);
    });
    // 0.1 passes and blocks until 0.6, so 0.2 and 0.59 drop; 0.6 passes, 0.7 drops, 1.3 passes and
    // 1.35 drops.
    for (float t : {0.1f, 0.2f, 0.59f, 0.6f, 0.7f, 1.3f, 1.35f}) {
        now = t;
        frames.Publish(0);
    }
    EXPECT_EQ(passedAt, (std::vector<float>{0.1f, 0.6f, 1.3f}));
}

TEST(ThrottleFirst, DroppedItemsAreNotPostponed) {
    float now = 0.0f;
    EventStream<Unit> requests;
    int passed = 0;
    Subscription subscription =
        ThrottleFirst(requests, 1.0f, [&] { return now; }).Subscribe([&](const Unit&) { ++passed; });
    requests.Publish({});
    now = 0.5f;
    requests.Publish({});
    // Passing time alone releases nothing: the item dropped at 0.5 is not kept for later.
    now = 5.0f;
    EXPECT_EQ(passed, 1);
    requests.Publish({});
    EXPECT_EQ(passed, 2);
}

TEST(ThrottleFirst, OneGenerationPerIntervalFillsTenSlotsInNineIntervals) {
    // A frame every 1/60 s that always wants a guest; the tenth passes no earlier than 4.5 s after the first.
    float now = 0.0f;
    EventStream<Unit> frames;
    std::vector<float> generatedAt;
    Subscription subscription = ThrottleFirst(frames, 0.5f, [&] { return now; }).Subscribe([&](const Unit&) {
        generatedAt.push_back(now);
    });
    for (int frame = 0; frame < 600 && generatedAt.size() < 10; ++frame) {
        now = static_cast<float>(frame) / 60.0f;
        frames.Publish({});
    }
    ASSERT_EQ(generatedAt.size(), 10u);
    EXPECT_GE(generatedAt[9] - generatedAt[0], 4.5f);
    // Items come only on frames, so each of the nine intervals may overrun by up to 1/60 s; 1e-4
    // allows for float rounding.
    EXPECT_LT(generatedAt[9] - generatedAt[0], 4.5f + 9.0f / 60.0f + 1e-4f);
}
