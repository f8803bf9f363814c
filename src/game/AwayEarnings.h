#pragma once

#include <cstdint>
#include <string>

// What a park earns while the player is away: the time away, clamped to [0, cap], times the
// active wheel's steady income at the save, times a factor. An absence shorter than the shortest
// that counts earns nothing; a wall clock set back before the save counts as no time away.
struct AwayTuning {
    float earningsFactor = 0.5f;  // share of the steady income earned while away
    float capSeconds = 7200.0f;  // longest absence that earns
    float shortestSeconds = 60.0f;  // shorter absences earn nothing and show nothing
};

struct AwayEarnings {
    double awaySeconds = 0.0;  // the time away that counts: clamped, 0 for a clock set back
    double clockBehindSeconds = 0.0;  // how far the clock is before the save; 0 unless set back
    int64_t amount = 0;  // whole dollars, rounded down

    // Wall clock times in Unix seconds; steadyIncome in dollars per second.
    static AwayEarnings Reckon(double savedAt, double now, double steadyIncome, const AwayTuning& tuning);
    // "45 s", "12 min", "2 h 05 min".
    static std::string FormatDuration(double seconds);
};
