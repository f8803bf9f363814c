/*
 * Checks a table of 64-bit products on both sides of the range's ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "util/SaturatingMath.h"

TEST(SaturatingMath, ProductsStopAtTheEndsOfTheRangeInsteadOfWrapping) {
    constexpr int64_t Max = std::numeric_limits<int64_t>::max(), Min = std::numeric_limits<int64_t>::min();
    struct Case {
        int64_t a, b, product;
    };
    // Max / 2 + 1 doubled is one past Max and clamps, while Max / 2 doubled is Max - 1 and stays
    // exact.
    for (const Case& c : {Case{100, 4, 400}, Case{-100, 4, -400}, Case{0, Max, 0}, Case{Max, 2, Max},
                          Case{Max / 2 + 1, 2, Max}, Case{Min, 2, Min}, Case{Min, -1, Max}, Case{-Max, -2, Max},
                          Case{Max, -2, Min}, Case{Max / 2, 2, Max - 1}})
        EXPECT_EQ(SaturatingMath::Multiply(c.a, c.b), c.product) << c.a << " x " << c.b;
}
