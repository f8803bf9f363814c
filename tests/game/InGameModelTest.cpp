/*
 * Checks the three levels of the model and the prices derived from them: their starting values,
 * their growth, their notifications and what disposal does. A test sets a level and reads the
 * matching price at once, so prices must update synchronously.
 */
#include <gtest/gtest.h>

#include "game/InGameModel.h"

TEST(InGameModel, StartsAtZeroWithTheFirstPrices) {
    InGameModel model;
    EXPECT_EQ(model.Money().Value(), 0);
    EXPECT_EQ(model.AddLevel().Value(), 0);
    EXPECT_EQ(model.MergeLevel().Value(), 0);
    EXPECT_EQ(model.ExpandLevel().Value(), 0);
    EXPECT_EQ(model.RequiredMoneyToAdd().Value(), 250);
    EXPECT_EQ(model.RequiredMoneyToMerge().Value(), 650);
    EXPECT_EQ(model.RequiredMoneyToExpand().Value(), 1500);
}

TEST(InGameModel, PricesFollowTheirLevels) {
    struct Case {
        int level, add, merge, expand;
    };
    // Add is 250 + 20 per level, merge 650 + 150 and expand 1500 + 10000. At level 214748 expand
    // gives 2147481500, just under the int limit. At 14316557 merge would reach 2147484200, so it
    // is held at 2147483647.
    const Case cases[] = {{1, 270, 800, 11500},
                          {2, 290, 950, 21500},
                          {3, 310, 1100, 31500},
                          {5, 350, 1400, 51500},
                          {10, 450, 2150, 101500},
                          // Past the top of int a price stays there instead of wrapping negative.
                          {214748, 4295210, 32212850, 2147481500},
                          {14316557, 286331390, 2147483647, 2147483647},
                          {2147483647, 2147483647, 2147483647, 2147483647}};
    for (const Case& c : cases) {
        InGameModel model;
        model.AddLevel().SetValue(c.level);
        model.MergeLevel().SetValue(c.level);
        model.ExpandLevel().SetValue(c.level);
        EXPECT_EQ(model.RequiredMoneyToAdd().Value(), c.add);
        EXPECT_EQ(model.RequiredMoneyToMerge().Value(), c.merge);
        EXPECT_EQ(model.RequiredMoneyToExpand().Value(), c.expand);
    }
}

TEST(InGameModel, PriceNotifiesOncePerLevelChangeAndNotForTheSameLevel) {
    InGameModel model;
    std::vector<int> seen;
    auto subscription = model.RequiredMoneyToAdd().Subscribe([&](int price) { seen.push_back(price); });
    model.AddLevel().SetValue(5);
    model.AddLevel().SetValue(5);
    // Subscribing delivers the current price at once, hence the 250. The second SetValue(5)
    // changes nothing and adds no entry.
    EXPECT_EQ(seen, (std::vector<int>{250, 350}));
}

TEST(InGameModel, ReadingAPriceCreatesNothing) {
    InGameModel model;
    size_t before = model.SubscriptionCount();
    const auto& first = model.RequiredMoneyToMerge();
    // Every read must return the same holder, so views can ask for a price repeatedly without
    // adding subscriptions.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(first.IsSameHolder(model.RequiredMoneyToMerge()));
    EXPECT_EQ(model.SubscriptionCount(), before);
}

TEST(InGameModel, DisposedModelStopsPricesFollowing) {
    InGameModel model;
    model.Dispose();
    // The level still accepts a value after Dispose, but the price keeps its last one instead of
    // moving to 1100.
    model.MergeLevel().SetValue(3);
    EXPECT_EQ(model.RequiredMoneyToMerge().Value(), 650);
}
