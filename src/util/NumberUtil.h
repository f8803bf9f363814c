#pragma once

#include <string>

// The one short form of every amount the player sees: at most three significant digits and a
// magnitude letter (250, 1.50K, 12.5K, 2.68M). Callers add "$", "+$" or "/sec". The decimal separator
// is always "." whatever the process locale.
class NumberUtil {
public:
    NumberUtil() = delete;

    static std::string Shorten(double value);

    // Three significant digits padded with zeros after the point to four characters (1.00, 12.5, 100);
    // scientific (1e+15) for values of four or more digits or below 0.0001.
    static std::string To4Letters(double value);
};
