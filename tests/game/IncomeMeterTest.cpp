/*
 * Checks the income rate over a sliding time window, with payouts and readings given explicit
 * times so no game clock is needed.
 */
#include <gtest/gtest.h>

#include "game/IncomeMeter.h"

TEST(IncomeMeter, RateIsTheIncomeOfTheWindowOverItsLength) {
    IncomeMeter meter;
    EXPECT_EQ(meter.Rate(0, 10), 0);
    meter.Add(1.0f, 50);
    meter.Add(2.0f, 30);
    // The divisor is the window's length, not the time played: (50 + 30) / 10 = 8 after only 5 s.
    EXPECT_FLOAT_EQ(meter.Rate(5.0f, 10.0f), 8.0f);
    EXPECT_FLOAT_EQ(meter.Rate(10.9f, 10.0f), 8.0f);
    EXPECT_FLOAT_EQ(meter.Rate(11.0f, 10.0f), 3.0f) << "the first payout is a full window old";
    EXPECT_FLOAT_EQ(meter.Rate(12.5f, 10.0f), 0.0f);
    EXPECT_EQ(meter.Total(), 80);
}

TEST(IncomeMeter, WindowCanChangeBetweenReadingsAndIsCapped) {
    IncomeMeter meter;
    meter.Add(1.0f, 40);
    meter.Add(30.0f, 20);
    // Both payouts count over 40 s, 60 / 40 = 1.5, but only the later one over 10 s, 20 / 10 = 2.
    EXPECT_FLOAT_EQ(meter.Rate(31.0f, 40.0f), 1.5f);
    EXPECT_FLOAT_EQ(meter.Rate(31.0f, 10.0f), 2.0f) << "a shorter window leaves the old payout out";
    EXPECT_FLOAT_EQ(meter.Rate(31.0f, 40.0f), 1.5f) << "and a longer one brings it back";
    EXPECT_FLOAT_EQ(meter.Rate(200.0f, 1000.0f), 0.0f) << "nothing is kept past the longest window";
}
