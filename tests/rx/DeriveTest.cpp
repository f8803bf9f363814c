/*
 * Checks Derive, which computes a value from a source with a function and keeps it current through
 * a subscription placed in the caller's bag. The bag holds the link, so disposing it freezes the
 * derived value, and dropping the derived value does not empty the bag. A derived value can be
 * subscribed to and derived from like its source.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/rx/Derive.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionBag.h"

using engine::Derive;
using engine::ObservableValue;
using engine::Subscription;
using engine::SubscriptionBag;

namespace {

// Level 0 gives 250, level 1 gives 270 and level 5 gives 350.
int AddPrice(int level) {
    return 20 * level + 250;
}

}  // namespace

TEST(Derive, PriceFollowsItsLevel) {
    SubscriptionBag bag;
    ObservableValue<int> level;
    auto price = Derive(level, AddPrice, bag);
    EXPECT_EQ(price.Value(), 250);
    std::vector<int> received;
    Subscription subscription = price.Subscribe([&](const int& v) { received.push_back(v); });
    level.SetValue(5);
    EXPECT_EQ(price.Value(), 350);
    EXPECT_EQ(received, (std::vector<int>{250, 350}));
    // Only the link made by Derive is in the bag; the test holds its own subscription separately.
    EXPECT_EQ(bag.Count(), 1u);
}

TEST(Derive, SameLevelLeavesThePriceSilent) {
    SubscriptionBag bag;
    ObservableValue<int> level(2);
    auto price = Derive(level, AddPrice, bag);
    int notifications = 0;
    Subscription subscription = price.Subscribe([&](const int&) { ++notifications; });
    level.SetValue(2);
    // The one notification is the current value delivered on subscribing.
    EXPECT_EQ(notifications, 1);
}

TEST(Derive, SelectedValueThatDoesNotChangeNotifiesNobody) {
    SubscriptionBag bag;
    ObservableValue<int> level;
    auto isHigh = Derive(
        level, [](int v) { return v >= 10; }, bag);
    int notifications = 0;
    Subscription subscription = isHigh.Subscribe([&](const bool&) { ++notifications; });
    // Levels 3 and 4 do change the source, but the result stays false, and it is the result that
    // decides whether to notify.
    level.SetValue(3);
    level.SetValue(4);
    EXPECT_EQ(notifications, 1);
    level.SetValue(10);
    EXPECT_EQ(notifications, 2);
    EXPECT_TRUE(isHigh.Value());
}

TEST(Derive, StopsFollowingOnceTheBagIsDisposed) {
    SubscriptionBag bag;
    ObservableValue<int> level;
    auto price = Derive(level, AddPrice, bag);
    level.SetValue(1);
    bag.Dispose();
    level.SetValue(9);
    // The price stays at that of level 1; following level 9 would give 430.
    EXPECT_EQ(price.Value(), 270);
    EXPECT_EQ(level.SubscriberCount(), 0u);
}

TEST(Derive, CanFollowAnotherDerivedValue) {
    SubscriptionBag bag;
    ObservableValue<int> level;
    auto price = Derive(level, AddPrice, bag);
    auto doubled = Derive(
        price, [](int p) { return 2 * p; }, bag);
    level.SetValue(1);
    EXPECT_EQ(doubled.Value(), 540);
}

TEST(Derive, DroppedDerivedValueLeavesItsSourceSafe) {
    SubscriptionBag bag;
    ObservableValue<int> level;
    { auto price = Derive(level, AddPrice, bag); }
    // The link is still in the bag although the derived value is gone, so this change must not
    // write to the destroyed value.
    level.SetValue(3);
    EXPECT_EQ(level.Value(), 3);
    EXPECT_EQ(bag.Count(), 1u);
}
