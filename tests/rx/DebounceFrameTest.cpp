/*
 * Drives DebounceFrame with a frame stream published by hand, so each test decides when a frame
 * passes. A new value is held until the next frame item, which delivers the latest one once, so a
 * burst of changes comes out as a single value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/rx/DebounceFrame.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/Unit.h"

using engine::DebounceFrame;
using engine::EventStream;
using engine::ObservableValue;
using engine::Subscription;
using engine::Unit;

TEST(DebounceFrame, DeliversTheLatestValueOneFrameAfterTheLastChange) {
    EventStream<Unit> frames;
    ObservableValue<long> money(300);
    std::vector<long> shown;
    Subscription subscription =
        DebounceFrame(money, frames).Subscribe([&](const long& v) { shown.push_back(v); });
    // The current value 300 arrives on subscribing, but it too has to wait for a frame.
    EXPECT_TRUE(shown.empty());
    frames.Publish({});
    EXPECT_EQ(shown, (std::vector<long>{300}));

    money.SetValue(50);
    money.SetValue(20);
    EXPECT_EQ(shown.size(), 1u);
    frames.Publish({});
    EXPECT_EQ(shown, (std::vector<long>{300, 20}));
    // Nothing has changed since the last delivery, so further frames deliver nothing.
    frames.Publish({});
    frames.Publish({});
    EXPECT_EQ(shown.size(), 2u);
}

TEST(DebounceFrame, EveryChangeRestartsTheWait) {
    EventStream<Unit> frames;
    EventStream<int> values;
    std::vector<int> delivered;
    Subscription subscription =
        DebounceFrame(values.AsObservable(), frames).Subscribe([&](const int& v) { delivered.push_back(v); });
    values.Publish(1);
    frames.Publish({});
    values.Publish(2);
    // The 2 is overwritten before a frame passes and is not delivered.
    values.Publish(3);
    frames.Publish({});
    EXPECT_EQ(delivered, (std::vector<int>{1, 3}));
}

TEST(DebounceFrame, ChangeMadeByTheHandlerWaitsForTheNextFrame) {
    EventStream<Unit> frames;
    ObservableValue<int> value(1);
    std::vector<int> delivered;
    Subscription subscription = DebounceFrame(value, frames).Subscribe([&](const int& v) {
        delivered.push_back(v);
        // This change is made in the middle of a delivery. It must count as newly pending;
        // clearing the pending mark after the handler returned would lose the 2.
        if (v == 1) value.SetValue(2);
    });
    frames.Publish({});
    EXPECT_EQ(delivered, (std::vector<int>{1}));
    frames.Publish({});
    EXPECT_EQ(delivered, (std::vector<int>{1, 2}));
}

TEST(DebounceFrame, DisposedSubscriptionDeliversNothingPending) {
    EventStream<Unit> frames;
    ObservableValue<int> value(1);
    int calls = 0;
    Subscription subscription = DebounceFrame(value, frames).Subscribe([&](const int&) { ++calls; });
    // The initial 1 is still pending here, and disposing has to drop it along with the
    // subscriptions to both sources.
    subscription.Dispose();
    frames.Publish({});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(frames.SubscriberCount(), 0u);
    EXPECT_EQ(value.SubscriberCount(), 0u);
}
