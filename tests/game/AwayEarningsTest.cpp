/*
 * Checks how the money earned during an absence is worked out from two clock readings, an income
 * and the tuning, and how the absence is put into words.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/AwayEarnings.h"

TEST(AwayEarnings, TheTimeAwayIsClampedToTheCapAndShortOrBackwardAbsencesEarnNothing) {
    constexpr double SavedAt = 1767225600.0;
    constexpr double Income = 168.0;  // dollars per second
    const AwayTuning tuning;  // factor 0.5, cap 2 h, shortest 60 s
    struct Case {
        const char* what;
        double away;  // seconds after the save; negative for a clock set back
        double counted;
        int64_t amount;
        double behind;
    };
    // With the factor 0.5, an income of 168 earns 84 a second: 60 s give 5040, and the cap of 7200
    // s gives 604800. At 59 s the time is still reported; only the amount is zero.
    const Case cases[] = {
        {"no time", 0.0, 0.0, 0, 0.0},
        {"59 s: shorter than the shortest that counts", 59.0, 59.0, 0, 0.0},
        {"60 s", 60.0, 60.0, 5040, 0.0},
        {"an hour", 3600.0, 3600.0, 302400, 0.0},
        {"three hours: the cap", 3 * 3600.0, 7200.0, 604800, 0.0},
        {"the clock set back an hour", -3600.0, 0.0, 0, 3600.0},
        {"ten years ahead: the cap", 10 * 365.25 * 86400, 7200.0, 604800, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AwayEarnings earned = AwayEarnings::Reckon(SavedAt, SavedAt + c.away, Income, tuning);
        EXPECT_EQ(earned.awaySeconds, c.counted);
        EXPECT_EQ(earned.amount, c.amount);
        EXPECT_EQ(earned.clockBehindSeconds, c.behind);
    }
}

TEST(AwayEarnings, TheSceneTuningDecidesTheShareTheCapAndTheShortestAbsence) {
    const AwayTuning tuning{.earningsFactor = 0.25f, .capSeconds = 600.0f, .shortestSeconds = 300.0f};
    EXPECT_EQ(AwayEarnings::Reckon(0.0, 299.0, 100.0, tuning).amount, 0);
    // 100 times 0.25 is 25 a second: 300 s give 7500, and 5000 s are cut to 600, which give 15000.
    EXPECT_EQ(AwayEarnings::Reckon(0.0, 300.0, 100.0, tuning).amount, 7500);
    EXPECT_EQ(AwayEarnings::Reckon(0.0, 5000.0, 100.0, tuning).amount, 15000);
    // Unlimited, this would be 1.5e32, far beyond int64_t, where a plain cast from double is
    // undefined.
    EXPECT_EQ(AwayEarnings::Reckon(0.0, 5000.0, 1e30, tuning).amount, std::numeric_limits<int64_t>::max())
        << "held at the top of the money's range";
}

TEST(AwayEarnings, TheTimeAwayReadsInSecondsMinutesOrHours) {
    EXPECT_EQ(AwayEarnings::FormatDuration(45), "45 s");
    EXPECT_EQ(AwayEarnings::FormatDuration(60), "1 min");
    EXPECT_EQ(AwayEarnings::FormatDuration(3599), "59 min");
    // 3920 s are 65 full minutes; the 20 s left are dropped, and minutes are padded to two digits
    // only beside hours.
    EXPECT_EQ(AwayEarnings::FormatDuration(3600 + 5 * 60 + 20), "1 h 05 min");
    EXPECT_EQ(AwayEarnings::FormatDuration(7200), "2 h 00 min");
}
