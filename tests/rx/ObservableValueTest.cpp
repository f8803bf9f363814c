/*
 * Exercises a value holder that sends its current value to a new subscriber and then each change.
 * Handlers append to local vectors and the tests compare whole sequences, so a missing, repeated
 * or misordered delivery fails alike. Later cases reach back into the holder from inside a
 * handler: they set it, subscribe to it or destroy it. The subscriptions are kept in locals
 * because losing the handle ends the delivery.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/ObservableValue.h"
#include "engine/rx/ReadOnlyObservableValue.h"
#include "engine/rx/Subscription.h"

using engine::ObservableValue;
using engine::ReadOnlyObservableValue;
using engine::Subscription;

TEST(ObservableValue, NewSubscriberReceivesTheCurrentValueAtOnce) {
    ObservableValue<long> money(300);
    std::vector<long> received;
    Subscription subscription = money.Subscribe([&](const long& v) { received.push_back(v); });
    EXPECT_EQ(received, (std::vector<long>{300}));
}

TEST(ObservableValue, ChangeNotifiesEverySubscriberOnce) {
    ObservableValue<int> level;
    std::vector<int> a;
    std::vector<int> b;
    Subscription sa = level.Subscribe([&](const int& v) { a.push_back(v); });
    // Goes through the observable view, so both ways of subscribing must receive the same changes,
    // starting from the default value 0.
    Subscription sb = level.AsObservable().Subscribe([&](const int& v) { b.push_back(v); });
    level.SetValue(5);
    EXPECT_EQ(level.Value(), 5);
    EXPECT_EQ(a, (std::vector<int>{0, 5}));
    EXPECT_EQ(b, (std::vector<int>{0, 5}));
}

TEST(ObservableValue, SettingTheSameValueNotifiesNobody) {
    ObservableValue<int> level(3);
    int notifications = 0;
    Subscription subscription = level.Subscribe([&](const int&) { ++notifications; });
    // Subscribing already delivered 3 once; the reset leaves only what SetValue causes.
    notifications = 0;
    level.SetValue(3);
    level.SetValue(3);
    EXPECT_EQ(notifications, 0);
    level.SetValue(4);
    level.SetValue(4);
    EXPECT_EQ(notifications, 1);
}

TEST(ObservableValue, ValueSetByAHandlerIsDeliveredAfterTheCurrentOne) {
    ObservableValue<int> value;
    std::vector<std::string> log;
    Subscription a = value.Subscribe([&](const int& v) {
        log.push_back("a" + std::to_string(v));
        // Value() changes at once, but the delivery of 2 waits until b has had 1. Delivered on the
        // spot, the log would read a1, a2, b2/2, b1/2 and b would end on an outdated value.
        if (v == 1) value.SetValue(2);
    });
    Subscription b = value.Subscribe(
        [&](const int& v) { log.push_back("b" + std::to_string(v) + "/" + std::to_string(value.Value())); });
    log.clear();
    value.SetValue(1);
    // b sees 1 while the holder already holds 2, then 2: each subscriber ends on the latest value.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1/2", "a2", "b2/2"}));
}

TEST(ObservableValue, SubscriberAddedDuringADeliveryGetsTheCurrentValueOnce) {
    ObservableValue<int> value;
    std::vector<int> late;
    std::optional<Subscription> lateSubscription;
    Subscription adder = value.Subscribe([&](const int& v) {
        // The handle goes to a variable outside the handler, as a local one would dispose the
        // subscription on return. The delivery of 1 still in progress must skip the newcomer, or
        // late would hold 1 twice.
        if (v == 1) lateSubscription = value.Subscribe([&](const int& x) { late.push_back(x); });
    });
    value.SetValue(1);
    EXPECT_EQ(late, (std::vector<int>{1}));
    value.SetValue(2);
    EXPECT_EQ(late, (std::vector<int>{1, 2}));
}

TEST(ObservableValue, HandlerSettingTheValueOnItsFirstDeliveryReceivesTheNewValue) {
    ObservableValue<int> value(1);
    std::vector<int> received;
    Subscription subscription = value.Subscribe([&](const int& v) {
        received.push_back(v);
        // Runs while Subscribe is still sending the first value, before the caller has its handle;
        // 7 must reach this handler all the same.
        if (v == 1) value.SetValue(7);
    });
    EXPECT_EQ(received, (std::vector<int>{1, 7}));
}

TEST(ObservableValue, ReadOnlyViewFollowsTheHolderAndOutlivesIt) {
    std::vector<int> received;
    Subscription subscription;
    std::optional<ReadOnlyObservableValue<int>> view;
    {
        ObservableValue<int> value(1);
        view = value.AsReadOnly();
        subscription = view->Subscribe([&](const int& v) { received.push_back(v); });
        value.SetValue(2);
        EXPECT_EQ(view->Value(), 2);
    }
    EXPECT_EQ(view->Value(), 2);
    // Once the holder is gone, subscribing gives an already disposed handle and delivers nothing,
    // not even the 2 that Value() still returns.
    EXPECT_TRUE(view->Subscribe([&](const int& v) { received.push_back(v); }).IsDisposed());
    subscription.Dispose();
    EXPECT_EQ(received, (std::vector<int>{1, 2}));
}

TEST(ObservableValue, ViewsOfOneHolderAreTheSameHolder) {
    ObservableValue<int> value;
    ObservableValue<int> other;
    EXPECT_TRUE(value.AsReadOnly().IsSameHolder(value.AsReadOnly()));
    // Both holders contain 0, so comparing values instead of holders would fail here.
    EXPECT_FALSE(value.AsReadOnly().IsSameHolder(other.AsReadOnly()));
}

TEST(ObservableValue, HolderDestroyedByASubscriberEndsTheDelivery) {
    auto value = std::make_unique<ObservableValue<int>>(0);
    std::vector<std::string> log;
    Subscription destroyer = value->Subscribe([&](const int& v) {
        // Skips the 0 sent on subscribing, so that the holder dies during SetValue and not during
        // Subscribe.
        if (v == 0) return;
        log.push_back("destroyer");
        value.reset();
    });
    Subscription after = value->Subscribe([&](const int& v) {
        if (v != 0) log.push_back("after");
    });
    value->SetValue(1);
    EXPECT_EQ(log, (std::vector<std::string>{"destroyer"}));
}
