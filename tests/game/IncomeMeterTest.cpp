#include <gtest/gtest.h>

#include "game/IncomeMeter.h"

TEST(IncomeMeter, RateIsTheLastTenSecondsOfIncomeOverTen) {
    IncomeMeter meter;
    EXPECT_EQ(meter.Rate(0), 0);
    meter.Add(1.0f, 50);
    meter.Add(2.0f, 30);
    EXPECT_FLOAT_EQ(meter.Rate(5.0f), 8.0f);
    EXPECT_FLOAT_EQ(meter.Rate(10.9f), 8.0f);
    EXPECT_FLOAT_EQ(meter.Rate(11.0f), 3.0f) << "the first payout is a full window old";
    EXPECT_FLOAT_EQ(meter.Rate(12.5f), 0.0f);
    EXPECT_EQ(meter.Total(), 80);
}
