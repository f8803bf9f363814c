/*
 * Feeds known durations to FrameTimeHistogram and compares its percentiles with the exact ones
 * taken from a sorted list. Equal and out-of-range durations are checked too, along with an empty
 * histogram.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "FrameTimeHistogram.h"

namespace {
// Nearest-rank percentile: a share of 0.5 over 5 values gives rank 3, index 2. The clamp keeps a
// share of 0 on the first value; the list must not be empty. It is taken by value because sorting
// reorders it.
double ExactPercentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}
}  // namespace

TEST(FrameTimeHistogram, EmptyGivesZero) {
    EXPECT_EQ(FrameTimeHistogram().Percentile(0.5), 0.0);
}

TEST(FrameTimeHistogram, EqualFramesGiveTheirDurationExactly) {
    FrameTimeHistogram histogram;
    for (int i = 0; i < 1000; ++i) histogram.Add(16.6667);
    // Exact equality is meant: a bin's midpoint would come close to 16.6667 but fail here.
    EXPECT_EQ(histogram.Percentile(0.5), 16.6667);
    EXPECT_EQ(histogram.Percentile(0.99), 16.6667);
}

TEST(FrameTimeHistogram, PercentilesLieWithinTheBinWidthOfTheExactOnes) {
    struct Case {
        const char* name;
        double low, high;  // log-uniform between, in milliseconds
        double spikeShare, spike;  // a share of long frames
    };
    const Case cases[] = {{"headless frames", 0.01, 0.3, 0.0, 0.0},
                          {"windowed frames with hitches", 14.0, 19.0, 0.02, 120.0},
                          {"over the whole range", 1e-3, 1e5, 0.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937_64 random(7);
        // Drawing the logarithm evenly gives each decade the same weight, so short durations are
        // tested as densely as long ones.
        std::uniform_real_distribution<double> exponent(std::log(c.low), std::log(c.high));
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        FrameTimeHistogram histogram;
        std::vector<double> all;
        for (int i = 0; i < 100000; ++i) {
            const double ms = unit(random) < c.spikeShare ? c.spike : std::exp(exponent(random));
            histogram.Add(ms);
            all.push_back(ms);
        }
        EXPECT_EQ(histogram.Count(), 100000);
        // With 2% spikes, about 98000 of the 100000 values are ordinary, so share 0.9 falls among
        // them and 0.99, at rank 99000, lands on the 120 ms spike.
        for (double share : {0.01, 0.5, 0.9, 0.99, 1.0}) {
            const double exact = ExactPercentile(all, share);
            // The tolerance is relative: 0.72 ms at 120 ms, but only 0.00006 ms at 0.01 ms.
            EXPECT_NEAR(histogram.Percentile(share), exact, exact * 0.006) << "share " << share;
        }
    }
}

TEST(FrameTimeHistogram, DurationsOutsideTheBinsAreStillCountedAndBounded) {
    FrameTimeHistogram histogram;
    histogram.Add(0.0);
    histogram.Add(-1.0);
    histogram.Add(1e9);
    histogram.Add(std::nan(""));
    EXPECT_EQ(histogram.Count(), 3) << "NaN is not a duration";
    // The counted values sort as -1, 0, 1e9. Share 0.1 takes rank 1 and 1.0 takes rank 3, both
    // exact; the middle one is only required to stay within bounds.
    EXPECT_EQ(histogram.Percentile(0.1), -1.0);
    EXPECT_EQ(histogram.Percentile(1.0), 1e9);
    EXPECT_GE(histogram.Percentile(0.5), -1.0);
    EXPECT_LE(histogram.Percentile(0.5), FrameTimeHistogram::MinMilliseconds);
}
