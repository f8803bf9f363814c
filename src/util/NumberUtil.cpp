#include "util/NumberUtil.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Leading significant digits of a non-negative number and where the point goes: the value is
// 0.d0d1d2... x 10^pointPosition, so pointPosition digits stand before the point.
struct DecimalDigits {
    std::string digits;
    int pointPosition = 0;
};

constexpr int kTextDigits = 15;

// Every finite double has an exact decimal expansion of at most 767 significant digits, so this
// many never rounds, and the digit after the 15th alone tells whether the rest is at least a half.
constexpr int kExactPrecision = 767;

// Adds one unit at the last digit; a carry out of the first digit moves the point.
void IncrementLastDigit(DecimalDigits& number) {
    for (int i = static_cast<int>(number.digits.size()) - 1; i >= 0; --i) {
        if (number.digits[i] != '9') {
            ++number.digits[i];
            return;
        }
        number.digits[i] = '0';
    }
    // All nines (or no digits at all, when rounding 0.5 to a whole number): 99.9 -> 100.
    number.digits.insert(number.digits.begin(), '1');
    if (number.digits.size() > 1) number.digits.pop_back();
    ++number.pointPosition;
}

// Keeps `count` digits; a dropped part starting with 5 or more rounds away from zero.
DecimalDigits RoundToDigits(const DecimalDigits& number, int count) {
    DecimalDigits rounded{number.digits.substr(0, count), number.pointPosition};
    const bool roundUp = count < static_cast<int>(number.digits.size()) && number.digits[count] >= '5';
    if (roundUp) IncrementLastDigit(rounded);
    return rounded;
}

// The 15-significant-digit text form of a non-negative finite value, halves away from zero.
DecimalDigits TextDigits(double value) {
    std::array<char, kExactPrecision + 16> buffer{};
    // printf's %e is correctly rounded in glibc and in Emscripten's musl alike, so the digits match
    // on every platform (floating-point to_chars is missing from some standard libraries).
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*e", kExactPrecision, value);
    const char* end = buffer.data() + std::clamp(length, 0, static_cast<int>(buffer.size()) - 1);
    DecimalDigits exact;
    const char* p = buffer.data();
    for (; p != end && *p != 'e'; ++p) {
        const bool needed = static_cast<int>(exact.digits.size()) <= kTextDigits;
        if (needed && *p >= '0' && *p <= '9') exact.digits.push_back(*p);
    }
    // After the 'e' come a sign and the exponent digits.
    int exponent = 0;
    std::from_chars(p + 2, end, exponent);
    exact.pointPosition = (p[1] == '-' ? -exponent : exponent) + 1;
    return RoundToDigits(exact, kTextDigits);
}

bool IsZero(const DecimalDigits& number) {
    return number.digits.find_first_not_of('0') == std::string::npos;
}

// Nearest whole number, halves to the even neighbour; only used to pick the magnitude.
double RoundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

// "{0:F0}": the text form rounded to a whole number.
std::string FixedNoDecimals(double value) {
    const DecimalDigits number = TextDigits(value);
    if (number.pointPosition < 0 || IsZero(number)) return "0";
    DecimalDigits whole = RoundToDigits(number, number.pointPosition);
    whole.digits.resize(whole.pointPosition, '0');
    return whole.digits.empty() ? "0" : whole.digits;
}

std::string StripTrailingZeros(std::string digits) {
    const std::size_t last = digits.find_last_not_of('0');
    digits.erase(last == std::string::npos ? 0 : last + 1);
    return digits;
}

std::string Scientific(const DecimalDigits& number) {
    const int exponent = number.pointPosition - 1;
    const std::string fraction = StripTrailingZeros(number.digits.substr(1));
    std::string text(1, number.digits[0]);
    if (!fraction.empty()) text += "." + fraction;
    const int magnitude = std::abs(exponent);
    text += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) text += '0';
    return text + std::to_string(magnitude);
}

std::string Fixed(const DecimalDigits& number) {
    std::string digits = number.digits;
    if (number.pointPosition <= 0) {
        digits.insert(0, static_cast<std::size_t>(-number.pointPosition), '0');
        const std::string fraction = StripTrailingZeros(digits);
        return fraction.empty() ? "0" : "0." + fraction;
    }
    const std::string whole = digits.substr(0, number.pointPosition);
    const std::string fraction = StripTrailingZeros(digits.substr(number.pointPosition));
    return fraction.empty() ? whole : whole + "." + fraction;
}

// "{0:g3}" of a non-negative finite value.
std::string GeneralThreeDigits(double value) {
    if (value == 0.0) return "0";
    const DecimalDigits rounded = RoundToDigits(TextDigits(value), 3);
    const int exponent = rounded.pointPosition - 1;
    if (exponent < -4 || exponent >= 3) return Scientific(rounded);
    return Fixed(rounded);
}

std::string General(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (std::signbit(value) && value != 0.0) return "-" + GeneralThreeDigits(-value);
    return GeneralThreeDigits(value);
}

struct Magnitude {
    double size;
    const char* letter;
};

constexpr Magnitude kMagnitudes[] = {{1e3, "K"}, {1e6, "M"}, {1e9, "B"}, {1e12, "T"}};

}  // namespace

std::string NumberUtil::Shorten(double value) {
    if (value < 0) return "-" + Shorten(-value);
    if (RoundHalfEven(value) < 1000) return FixedNoDecimals(value);
    for (const Magnitude& magnitude : kMagnitudes) {
        const double scaled = value / magnitude.size;
        if (RoundHalfEven(scaled) < 1000) return To4Letters(scaled) + magnitude.letter;
    }
    return To4Letters(value);
}

std::string NumberUtil::To4Letters(double value) {
    const std::string text = General(value);
    switch (text.size()) {
        case 1:
            return text + ".00";
        case 2:
            return text + ".0";
        case 3:
            return text.find('.') == std::string::npos ? text : text + "0";
        default:
            return text;
    }
}
