#pragma once

#include <string>

#include "ChartData.h"
#include "engine/core/Status.h"

// Draws a run chart as SVG: money (left axis) and income per second (right axis) over game time,
// the fields' periods shaded, purchases marked by kind. Every mark carries its data in data-*
// attributes so the file can be checked against the run.
class ChartSvg {
public:
    static std::string Render(const ChartData& data);
    // Writes atomically through a temporary file, or fails with why it cannot.
    static engine::Status Write(const std::string& path, const ChartData& data);
    // "45s", "2m", "1m30s": the time axis labels.
    static std::string TimeLabel(float seconds);
    // A round step (1, 2 or 5 times a power of ten) that splits range into about count parts.
    static double NiceStep(double range, int count);
};
