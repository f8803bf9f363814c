/*
 * Runs two number formatters over tables of inputs and expected strings, first in the default
 * locale and then under a German one, whose decimal comma must not show up in the result. The
 * tables hold the rules and the tests are plain loops over them, so a new rounding or range case
 * is just a new row.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "util/NumberUtil.h"

namespace {

struct FormatCase {
    double value;
    const char* expected;
};

// Halves round away from zero (2.5 gives 3, -0.5 gives -1), and the letter is chosen after
// rounding: 999499 stays 999K, while 999500 would round to 1000K and so becomes 1.00M. Past 999T
// the exponent form takes over.
const FormatCase kShortenCases[] = {
    {0, "0"},
    {7, "7"},
    {999, "999"},
    {1000, "1.00K"},
    {1005, "1.01K"},
    {1234, "1.23K"},
    {1500, "1.50K"},
    {2675, "2.68K"},
    {10000, "10.0K"},
    {12500, "12.5K"},
    {100000, "100K"},
    {999499, "999K"},
    {999500, "1.00M"},
    {1234567, "1.23M"},
    {2500000, "2.50M"},
    {1000000000, "1.00B"},
    {1000000000000, "1.00T"},
    {999500000000000, "1e+15"},
    {1500000000000000, "1.5e+15"},
    {-1500, "-1.50K"},
    {-250, "-250"},
    {0.4, "0"},
    {0.5, "1"},
    {2.5, "3"},
    {998.5, "999"},
    {999.4, "999"},
    {999.5, "1.00K"},
    {-0.5, "-1"},
    {-999500, "-1.00M"},
    {250, "250"},
    {2680000, "2.68M"},
    {999499999999999, "999T"},
    {12345678901234567.0, "1.23e+16"},
    {1e20, "1e+20"},
};

// The four characters include the point and a minus sign, so 1.5 is padded to 1.50 but -1.5 is
// left as it is. Rounding can shift the digits: 9.995 becomes 10.0, not 9.99 or 10.00.
const FormatCase kTo4LettersCases[] = {
    {1, "1.00"},
    {1.5, "1.50"},
    {10, "10.0"},
    {12.34, "12.3"},
    {100, "100"},
    {0.5, "0.50"},
    {999, "999"},
    {999.4, "999"},
    {0.9995, "1.00"},
    {2.675, "2.68"},
    {1.005, "1.01"},
    {99.95, "100"},
    {9.995, "10.0"},
    {0, "0.00"},
    {0.0001, "0.0001"},
    {0.00001, "1e-05"},
    {0.000123456, "0.000123"},
    {1000, "1e+03"},
    {1500, "1.5e+03"},
    {-1.5, "-1.5"},
    {-2, "-2.0"},
    {1e100, "1e+100"},
    {2.5e-300, "2.5e-300"},
};

// Restores the C locale after a test switched it.
class ScopedLocale {
public:
    // setlocale returns null and changes nothing when the system lacks the locale.
    explicit ScopedLocale(const char* name) : _applied(std::setlocale(LC_ALL, name) != nullptr) {}
    ~ScopedLocale() { std::setlocale(LC_ALL, "C"); }
    bool Applied() const { return _applied; }

private:
    bool _applied;
};

}  // namespace

TEST(NumberUtil, ShortenWritesUpToThreeSignificantDigitsAndAMagnitudeLetter) {
    for (const FormatCase& c : kShortenCases) {
        EXPECT_EQ(NumberUtil::Shorten(c.value), c.expected) << std::fixed << c.value;
    }
}

TEST(NumberUtil, To4LettersPadsThreeSignificantDigitsToFourCharacters) {
    for (const FormatCase& c : kTo4LettersCases) {
        EXPECT_EQ(NumberUtil::To4Letters(c.value), c.expected) << c.value;
    }
}

TEST(NumberUtil, GermanLocaleChangesNothing) {
    ScopedLocale german("de_DE.UTF-8");
    if (!german.Applied()) GTEST_SKIP() << "de_DE.UTF-8 locale is not installed";
    for (const FormatCase& c : kShortenCases) EXPECT_EQ(NumberUtil::Shorten(c.value), c.expected) << c.value;
    for (const FormatCase& c : kTo4LettersCases)
        EXPECT_EQ(NumberUtil::To4Letters(c.value), c.expected) << c.value;
}
