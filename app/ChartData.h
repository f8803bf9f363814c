#pragma once

#include <cstdint>
#include <vector>

#include "game/PurchaseKind.h"

// What a run chart shows, gathered over game time.
struct ChartData {
    struct Sample {
        double t;  // game seconds
        int64_t money;
        float incomePerSecond;  // dollars per second, as the HUD shows it
    };
    struct PurchaseMark {
        double t;
        PurchaseKind kind;
        int price;
        int64_t money;  // after paying
    };
    struct Period {
        double start;  // game seconds; it lasts until the next period starts or the run ends
        int field;  // index of the active field
    };
    std::vector<Sample> samples;
    std::vector<PurchaseMark> purchases;
    std::vector<Period> periods;
    double endTime = 0.0;
};
