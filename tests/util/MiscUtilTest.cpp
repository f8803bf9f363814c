/*
 * Checks small numeric helpers: smoothing over time, wrapping of angles and fractions, hue shifts,
 * a sorted search and flattening a vector. Most tests run a table of inputs with worked results,
 * including the borders of each range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "util/MiscUtil.h"

namespace {

// Compares channel by channel with a small tolerance, since shifting a hue involves rounding.
void ExpectColorNear(glm::vec4 actual, glm::vec4 expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

}  // namespace

TEST(MiscUtilGradually, KeepsTheRemainingShareOncePerBaseTime) {
    struct Case {
        float time, coefficient, baseTime, from, to, expected;
    };
    // In each base time the value covers the coefficient's share of the distance left. Two base
    // times at 0.1 leave 0.9 * 0.9 = 0.81, so 0.19 is covered. A negative time counts as none, and
    // coefficients outside 0 to 1 act like the nearer end.
    const Case cases[] = {
        {0.01f, 0.1f, 0.01f, 0.0f, 1.0f, 0.1f},  {0.02f, 0.1f, 0.01f, 0.0f, 1.0f, 0.19f},
        {0.0f, 0.1f, 0.01f, 0.0f, 1.0f, 0.0f},   {0.5f, 1.0f, 0.01f, 3.0f, 7.0f, 7.0f},
        {0.5f, 0.0f, 0.01f, 3.0f, 7.0f, 3.0f},   {-0.5f, 0.1f, 0.01f, 3.0f, 7.0f, 3.0f},
        {0.01f, 1.5f, 0.01f, 3.0f, 7.0f, 7.0f},  {0.01f, -0.5f, 0.01f, 3.0f, 7.0f, 3.0f},
        {0.01f, 0.5f, 0.01f, 10.0f, 0.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time " << c.time << " coefficient " << c.coefficient);
        EXPECT_NEAR(MiscUtil::Gradually(c.time, c.coefficient, c.baseTime, c.from, c.to), c.expected, 1e-5f);
    }
}

TEST(MiscUtilGradually, LongTimesTendToTheTarget) {
    EXPECT_NEAR(MiscUtil::Gradually(10.0f, 0.1f, 0.01f, 0.0f, 1.0f), 1.0f, 1e-6f);
}

TEST(MiscUtilWrapping, WrapsIntoTheHalfOpenRange) {
    struct Case {
        float degrees, expected;
    };
    // The result lies from 0 up to but not including 360, also for negative input: -725 + 3 * 360
    // = 355. A whole turn gives 0.
    for (const Case& c : {Case{-30.0f, 330.0f}, Case{725.0f, 5.0f}, Case{360.0f, 0.0f}, Case{0.0f, 0.0f},
                          Case{-360.0f, 0.0f}, Case{-725.0f, 355.0f}, Case{180.0f, 180.0f}}) {
        EXPECT_FLOAT_EQ(MiscUtil::UnsignedDegrees(c.degrees), c.expected) << c.degrees;
    }
    struct Mod01Case {
        float value, expected;
    };
    // The same rule with a period of 1: -1.25 + 2 = 0.75.
    for (const Mod01Case& c : {Mod01Case{-1.25f, 0.75f}, Mod01Case{1.0f, 0.0f}, Mod01Case{0.25f, 0.25f},
                               Mod01Case{3.5f, 0.5f}, Mod01Case{-2.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(MiscUtil::Mod01(c.value), c.expected) << c.value;
    }
}

TEST(MiscUtilWrapping, TinyNegativesNeverReachTheUpperBound) {
    // Adding the period to a tiny negative rounds to exactly 1 or 360 in a float, which the range
    // excludes, so that result needs its own handling.
    EXPECT_LT(MiscUtil::Mod01(-1e-9f), 1.0f);
    EXPECT_LT(MiscUtil::UnsignedDegrees(-1e-6f), 360.0f);
}

TEST(MiscUtilShiftHue, AThirdTurnMakesRedGreen) {
    ExpectColorNear(MiscUtil::ShiftHue({1.0f, 0.0f, 0.0f, 1.0f}, 1.0f / 3.0f), {0.0f, 1.0f, 0.0f, 1.0f});
    // A negative shift turns the other way, from red to blue.
    ExpectColorNear(MiscUtil::ShiftHue({1.0f, 0.0f, 0.0f, 1.0f}, -1.0f / 3.0f), {0.0f, 0.0f, 1.0f, 1.0f});
}

TEST(MiscUtilShiftHue, GreysStayTheSameGrey) {
    // A grey has no hue, so a shift must not tint it.
    ExpectColorNear(MiscUtil::ShiftHue({0.4f, 0.4f, 0.4f, 1.0f}, 0.3f), {0.4f, 0.4f, 0.4f, 1.0f});
}

TEST(MiscUtilShiftHue, ResultIsAlwaysOpaque) {
    // The shift is zero, so only the alpha changes, from 0.5 to 1.
    ExpectColorNear(MiscUtil::ShiftHue({0.2f, 0.6f, 0.4f, 0.5f}, 0.0f), {0.2f, 0.6f, 0.4f, 1.0f});
}

TEST(MiscUtilShiftHue, WholeTurnsGiveBackTheSameColour) {
    const glm::vec4 color{0.9f, 0.3f, 0.5f, 1.0f};
    ExpectColorNear(MiscUtil::ShiftHue(color, 1.0f), color);
    ExpectColorNear(MiscUtil::ShiftHue(color, -1.0f), color);
}

TEST(MiscUtilShiftHue, GradationGoesOnceAroundInACycle) {
    const int cycle = 7;
    const glm::vec4 first{0.9f, 0.3f, 0.5f, 1.0f};
    glm::vec4 color = first;
    // Each step starts from the rounded result of the one before. Seven steps of -1/7 make a full
    // turn, and the error they gather must stay within the tolerance.
    for (int i = 0; i < cycle; ++i) color = MiscUtil::ShiftHue(color, -1.0f / cycle);
    ExpectColorNear(color, first);
}

TEST(MiscUtilSearchSorted, FindsTheFirstElementNotLessThanTheValue) {
    const std::vector<float> list{0.0f, 10.0f, 20.0f};
    struct Case {
        float value;
        int expected;
    };
    // A value equal to an element gives that element's index, and one between two elements gives
    // the upper. Beyond the last element the result is the list's size, 3, so a caller must check
    // it before indexing.
    for (const Case& c : {Case{-5.0f, 0}, Case{0.0f, 0}, Case{5.0f, 1}, Case{10.0f, 1}, Case{15.0f, 2},
                          Case{20.0f, 2}, Case{25.0f, 3}}) {
        EXPECT_EQ(MiscUtil::SearchSorted(list, c.value), c.expected) << c.value;
    }
}

TEST(MiscUtilSearchSorted, EmptyListGivesZero) {
    EXPECT_EQ(MiscUtil::SearchSorted(std::vector<float>{}, 3.0f), 0);
}

TEST(MiscUtilSearchSorted, EqualRunGivesItsFirstIndex) {
    const std::vector<int> list{1, 4, 4, 4, 4, 9};
    EXPECT_EQ(MiscUtil::SearchSorted(list, 4), 1);
    // The index counts from the start of the span. The part searched is 4, 4, 4, 9, so the answer
    // is 0 and not 2.
    EXPECT_EQ(MiscUtil::SearchSorted(std::span<const int>(list).subspan(2), 4), 0);
}

TEST(MiscUtilSearchSorted, NotANumberSortsBelowEveryNumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> list{nan, nan, 1.0f, 2.0f};
    // A plain less-than is false whenever NaN is involved, so a search relying on it would stop at
    // the NaNs and give 0 here. The search has to rank NaN below all numbers, even -1e30.
    EXPECT_EQ(MiscUtil::SearchSorted(list, 1.0f), 2);
    EXPECT_EQ(MiscUtil::SearchSorted(list, -1e30f), 2);
    EXPECT_EQ(MiscUtil::SearchSorted(list, nan), 0);
}

TEST(MiscUtilY0, DropsTheHeight) {
    const glm::vec3 flat = MiscUtil::Y0({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(flat, glm::vec3(1.0f, 0.0f, 3.0f));
}
