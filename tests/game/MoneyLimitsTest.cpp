/*
 * Pushes money and income totals against both ends of the 64-bit range and expects them to stop
 * there. The game tests pay three fares through a real gondola, while the last test feeds the
 * meter directly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/IncomeMeter.h"
#include "support/GameWorld.h"

namespace {
constexpr int64_t Top = std::numeric_limits<int64_t>::max();
constexpr int64_t Bottom = std::numeric_limits<int64_t>::min();

// Fares credited to a park whose money starts at the edge of what it can hold.
class MoneyLimitsTest : public GameWorld {
protected:
    // Returns the balance reported with each of three fares. The queue is empty, so only the
    // riders placed in gondola 0 can pay.
    std::vector<int64_t> PayRiders(int64_t initialMoney, int profitPerGuest) {
        Game& started = StartGame({.initialMoney = initialMoney, .guestQueueLength = 0});
        parameters->_profitPerGuest = profitPerGuest;
        std::vector<int64_t> reported;
        bag.Add(started.Events().payout.AsObservable().Subscribe(
            [&reported](const Payout& p) { reported.push_back(p.money); }));
        GondolaAt(0).Passengers = 3;
        EXPECT_TRUE(RunUntil([&] { return reported.size() == 3; }, 10.0f));
        return reported;
    }
    engine::SubscriptionBag bag;
};
}  // namespace

TEST_F(MoneyLimitsTest, FaresStopAtTheTopInsteadOfWrappingIntoDebt) {
    // The first fare gives Top - 5, the second would pass the limit by 5 and stops at Top, and the
    // third leaves it there.
    const std::vector<int64_t> reported = PayRiders(Top - 15, 10);
    EXPECT_EQ(reported, (std::vector<int64_t>{Top - 5, Top, Top}));
    EXPECT_EQ(Money(), Top);
}

TEST_F(MoneyLimitsTest, NegativeFaresStopAtTheBottom) {
    const std::vector<int64_t> reported = PayRiders(Bottom + 15, -10);
    EXPECT_EQ(reported, (std::vector<int64_t>{Bottom + 5, Bottom, Bottom}));
    EXPECT_EQ(Money(), Bottom);
}

TEST(IncomeMeterLimits, TotalsStopAtTheTop) {
    IncomeMeter meter;
    meter.Add(0.0, Top - 1);
    meter.Add(1.0, 10);
    EXPECT_EQ(meter.Total(), Top);
    // A wrapped sum would make the rate negative.
    EXPECT_GT(meter.Rate(2.0, 10.0), 0.0f);
}
