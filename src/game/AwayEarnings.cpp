/*
 * Turns the gap between two wall clock readings into a capped, whole-dollar payout, and words a
 * length of time for display; both functions are stateless.
 */
#include "game/AwayEarnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

AwayEarnings AwayEarnings::Reckon(double savedAt, double now, double steadyIncome, const AwayTuning& tuning) {
    AwayEarnings earned;
    const double away = now - savedAt;
    // The negated test also catches NaN, which a plain "away < 0" would let through.
    if (!(away >= 0.0)) {
        earned.clockBehindSeconds = std::isfinite(away) ? -away : 0.0;
        return earned;
    }
    earned.awaySeconds = std::min(away, static_cast<double>(std::max(tuning.capSeconds, 0.0f)));
    // The counted time stays set here although the amount is 0.
    if (earned.awaySeconds < tuning.shortestSeconds) return earned;
    const double amount = std::floor(earned.awaySeconds * std::max(steadyIncome, 0.0) *
                                     std::max(static_cast<double>(tuning.earningsFactor), 0.0));
    // Held at the top of the money's range, like the fares.
    constexpr double Top = 9.2e18;
    // Compared before the cast, because converting a double outside int64_t's range is undefined.
    earned.amount = std::isfinite(amount) && amount < Top ? static_cast<int64_t>(amount)
                                                          : std::numeric_limits<int64_t>::max();
    return earned;
}

std::string AwayEarnings::FormatDuration(double seconds) {
    // Rounded before the unit is picked: 59.6 becomes 60 and reads "1 min".
    const long whole = std::lround(std::max(0.0, seconds));
    char text[48];
    if (whole < 60)
        std::snprintf(text, sizeof text, "%ld s", whole);
    else if (whole < 3600)
        std::snprintf(text, sizeof text, "%ld min", whole / 60);
    else
        std::snprintf(text, sizeof text, "%ld h %02ld min", whole / 3600, whole / 60 % 60);
    return text;
}
