/*
 * Turns a run's samples, purchases and field periods into one SVG text. Scales are worked out
 * first from the whole data set, and every drawing helper then maps game seconds, money and income
 * to pixels through that same Scales value, so shading, grid, curves and marks line up. The
 * helpers append to one stream in painting order, later shapes covering earlier ones. Axis steps
 * come from NiceStep, and marker looks from the upgrade table, which the legend reads too. Nothing
 * is kept between calls, and only Write touches the disk.
 */
#include "ChartSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/DurableFile.h"
#include "game/UpgradeTable.h"
#include "util/NumberUtil.h"

namespace {
constexpr double Width = 960, Height = 540;
// Margins in pixels around the plot: money labels on the left, income labels on the right, the
// legend and axis titles above, the time labels below. They leave a plot of 770 by 410.
constexpr double Left = 90, Right = 100, Top = 70, Bottom = 60;
constexpr double PlotWidth = Width - Left - Right, PlotHeight = Height - Top - Bottom;
constexpr const char* MoneyColor = "#1f8a4c";
constexpr const char* IncomeColor = "#e07b00";

// Coordinates keep one decimal, so 12.34 becomes "12.3"; a tenth of a pixel is enough for drawing
// and keeps the text short.
std::string Num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string Dollars(double value) {
    return "$" + NumberUtil::Shorten(value);
}

// A purchase mark in its kind's colour and shape.
std::string Marker(PurchaseKind kind, double x, double y, const std::string& attributes) {
    const Upgrade& upgrade = UpgradeTable::Of(kind);
    // The caller's attributes go into the same element as the shape, so a mark and its data-*
    // values stay together.
    std::string common = " fill=\"" + std::string(upgrade.chartColor) +
                         "\" stroke=\"white\" stroke-width=\"1.5\" " + attributes;
    switch (upgrade.chartShape) {
        case ChartMarkShape::Circle:
            return "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"6\"" + common + "/>";
        case ChartMarkShape::Square:
            return "<rect x=\"" + Num(x - 5.5) + "\" y=\"" + Num(y - 5.5) + "\" width=\"11\" height=\"11\"" +
                   common + "/>";
        case ChartMarkShape::Triangle:
            // Apex 7 above the point and base 5 below it; y grows downwards in SVG, so the smaller
            // y is the top.
            return "<polygon points=\"" + Num(x) + "," + Num(y - 7) + " " + Num(x + 7) + "," + Num(y + 5) +
                   " " + Num(x - 7) + "," + Num(y + 5) + "\"" + common + "/>";
    }
    // Reached only by a shape value outside the cases above; such a mark is left out of the
    // drawing.
    return "";
}

// Maps data to pixels. Both value axes share the plot's height but have their own tops, and 1 - v
// / top turns the axis over: 0 lands on the bottom edge at y 480, the top value at y 70. The three
// ends are divisors and must stay above zero, which MakeScales sees to.
struct Scales {
    double timeEnd, moneyTop, moneyStep, incomeTop, incomeStep;
    double X(double t) const { return Left + PlotWidth * t / timeEnd; }
    double MoneyY(double v) const { return Top + PlotHeight * (1.0 - v / moneyTop); }
    double IncomeY(double v) const { return Top + PlotHeight * (1.0 - v / incomeTop); }
};

Scales MakeScales(const ChartData& data) {
    // Starting at 1 keeps the axes usable for a run without samples or one that earned nothing:
    // the step is then 0.2 and the top 1.
    double money = 1, income = 1;
    for (const auto& s : data.samples) {
        money = std::max(money, static_cast<double>(s.money));
        income = std::max(income, static_cast<double>(s.incomePerSecond));
    }
    // Money can peak between two samples and be spent at once, so the sum before paying counts
    // too; otherwise its purchase mark could land above the plot.
    for (const auto& p : data.purchases) money = std::max(money, static_cast<double>(p.money + p.price));
    Scales scales{};
    scales.timeEnd = std::max(1.0, static_cast<double>(data.endTime));
    scales.moneyStep = ChartSvg::NiceStep(money, 5);
    // Rounded up to a whole number of steps, so the highest grid line is the top edge: a peak of
    // 1234 gives a step of 500 and a top of 1500.
    scales.moneyTop = std::ceil(money / scales.moneyStep) * scales.moneyStep;
    scales.incomeStep = ChartSvg::NiceStep(income, 5);
    scales.incomeTop = std::ceil(income / scales.incomeStep) * scales.incomeStep;
    return scales;
}

void DrawPeriods(std::ostream& out, const ChartData& data, const Scales& s) {
    static constexpr const char* Shades[] = {"#eef4fb", "#fbf3e6", "#eef8ef", "#f6eefb"};
    for (size_t i = 0; i < data.periods.size(); ++i) {
        const auto& period = data.periods[i];
        // A period stores only its start, so the next one's start ends it, and the last runs to
        // the end of the time axis. This needs the periods in time order.
        double end = i + 1 < data.periods.size() ? data.periods[i + 1].start : s.timeEnd;
        double x0 = s.X(period.start), x1 = s.X(end);
        // The width is held at zero or more because SVG does not allow a negative one. The data-*
        // attributes carry the unscaled field index, while the visible label counts from 1.
        out << "<rect class=\"period\" data-field=\"" << period.field << "\" data-start=\"" << period.start
            << "\" x=\"" << Num(x0) << "\" y=\"" << Top << "\" width=\"" << Num(std::max(0.0, x1 - x0))
            << "\" height=\"" << PlotHeight << "\" fill=\"" << Shades[period.field % 4] << "\"/>\n";
        out << "<text x=\"" << Num(x0 + 6) << "\" y=\"" << Top + 16
            << "\" font-size=\"13\" fill=\"#556\">Field " << period.field + 1 << "</text>\n";
    }
}

void DrawAxes(std::ostream& out, const Scales& s) {
    out << "<g font-size=\"12\" fill=\"#333\">\n";
    // The small slack keeps the top line when repeated adding of a fractional step such as 0.2
    // ends slightly above the top.
    for (double v = 0; v <= s.moneyTop + 1e-9; v += s.moneyStep) {
        double y = s.MoneyY(v);
        out << "<line x1=\"" << Left << "\" x2=\"" << Left + PlotWidth << "\" y1=\"" << Num(y) << "\" y2=\""
            << Num(y) << "\" stroke=\"#d8d8d8\"/>\n";
        out << "<text x=\"" << Left - 8 << "\" y=\"" << Num(y + 4) << "\" text-anchor=\"end\" fill=\""
            << MoneyColor << "\">" << Dollars(v) << "</text>\n";
    }
    for (double v = 0; v <= s.incomeTop + 1e-9; v += s.incomeStep)
        out << "<text x=\"" << Left + PlotWidth + 8 << "\" y=\"" << Num(s.IncomeY(v) + 4) << "\" fill=\""
            << IncomeColor << "\">" << Dollars(v) << "/s</text>\n";
    double timeStep = ChartSvg::NiceStep(s.timeEnd, 8);
    // From about a minute up, steps become whole minutes so labels read "2m" rather than "1m40s":
    // a 600 second run gets a step of 100, which rounds to 120.
    if (timeStep >= 50) timeStep = std::max(60.0, std::round(timeStep / 60.0) * 60.0);
    for (double t = 0; t <= s.timeEnd + 1e-6; t += timeStep) {
        double x = s.X(t);
        out << "<line x1=\"" << Num(x) << "\" x2=\"" << Num(x) << "\" y1=\"" << Top + PlotHeight << "\" y2=\""
            << Top + PlotHeight + 5 << "\" stroke=\"#333\"/>\n";
        out << "<text x=\"" << Num(x) << "\" y=\"" << Top + PlotHeight + 20 << "\" text-anchor=\"middle\">"
            << ChartSvg::TimeLabel(static_cast<float>(t)) << "</text>\n";
    }
    out << "<rect x=\"" << Left << "\" y=\"" << Top << "\" width=\"" << PlotWidth << "\" height=\""
        << PlotHeight << "\" fill=\"none\" stroke=\"#333\"/>\n";
    out << "<text x=\"" << Left + PlotWidth / 2 << "\" y=\"" << Height - 14
        << "\" text-anchor=\"middle\">game time</text>\n";
    out << "<text x=\"" << Left << "\" y=\"" << Top - 20 << "\" text-anchor=\"middle\" fill=\"" << MoneyColor
        << "\">money</text>\n";
    out << "<text x=\"" << Left + PlotWidth << "\" y=\"" << Top - 20 << "\" text-anchor=\"middle\" fill=\""
        << IncomeColor << "\">income</text>\n";
    out << "</g>\n";
}

// One line element per segment: some SVG renderers close a long open path back to its start.
std::string Segments(const std::vector<std::pair<double, double>>& points) {
    std::ostringstream out;
    // Starts at the second point, so no points or a single one give an empty string.
    for (size_t i = 1; i < points.size(); ++i)
        out << "<line x1=\"" << Num(points[i - 1].first) << "\" y1=\"" << Num(points[i - 1].second)
            << "\" x2=\"" << Num(points[i].first) << "\" y2=\"" << Num(points[i].second) << "\"/>";
    return out.str();
}

void DrawLines(std::ostream& out, const ChartData& data, const Scales& s) {
    std::vector<std::pair<double, double>> money, income;
    std::ostringstream moneyValues, incomeValues, times;
    for (const auto& sample : data.samples) {
        money.emplace_back(s.X(sample.t), s.MoneyY(static_cast<double>(sample.money)));
        income.emplace_back(s.X(sample.t), s.IncomeY(sample.incomePerSecond));
        // The unscaled values are listed in sample order, so the nth entry of data-t belongs to
        // the nth of data-values.
        times << sample.t << " ";
        moneyValues << sample.money << " ";
        incomeValues << sample.incomePerSecond << " ";
    }
    out << "<g class=\"income\" data-t=\"" << times.str() << "\" data-values=\"" << incomeValues.str()
        << "\" stroke=\"" << IncomeColor << "\" stroke-width=\"2\" stroke-dasharray=\"6 3\">"
        << Segments(income) << "</g>\n";
    // Drawn after income, so money stays on top where they cross. Stroke settings on the group are
    // inherited by its lines, and the round caps cover the joints between the separate segments.
    out << "<g class=\"money\" data-t=\"" << times.str() << "\" data-values=\"" << moneyValues.str()
        << "\" stroke=\"" << MoneyColor << "\" stroke-width=\"2.5\" stroke-linecap=\"round\">"
        << Segments(money) << "</g>\n";
}

// Each mark sits where the money stood before it was spent, on top of the drop it causes, so the
// saving up to every purchase reads as a climb to its mark.
void DrawPurchases(std::ostream& out, const ChartData& data, const Scales& s) {
    for (const auto& p : data.purchases) {
        std::ostringstream attributes;
        attributes << "class=\"purchase\" data-t=\"" << p.t << "\" data-kind=\"" << PurchaseKindName(p.kind)
                   << "\" data-price=\"" << p.price << "\"";
        out << Marker(p.kind, s.X(p.t), s.MoneyY(static_cast<double>(p.money + p.price)), attributes.str())
            << "\n";
    }
}

void DrawLegend(std::ostream& out) {
    double x = Left;
    const double y = 32;
    out << "<g font-size=\"13\" fill=\"#333\">\n";
    out << "<line x1=\"" << x << "\" x2=\"" << x + 24 << "\" y1=\"" << y << "\" y2=\"" << y << "\" stroke=\""
        << MoneyColor << "\" stroke-width=\"2.5\"/><text x=\"" << x + 30 << "\" y=\"" << y + 4
        << "\">money</text>\n";
    x += 100;
    out << "<line x1=\"" << x << "\" x2=\"" << x + 24 << "\" y1=\"" << y << "\" y2=\"" << y << "\" stroke=\""
        << IncomeColor << "\" stroke-width=\"2\" stroke-dasharray=\"6 3\"/><text x=\"" << x + 30 << "\" y=\""
        << y + 4 << "\">income per second</text>\n";
    x += 180;
    for (const Upgrade& upgrade : UpgradeTable::Kinds()) {
        // No attributes here: without the "purchase" class, the legend's samples are not mistaken
        // for purchases of the run.
        out << Marker(upgrade.kind, x + 6, y, "") << "<text x=\"" << x + 18 << "\" y=\"" << y + 4 << "\">"
            << upgrade.label << "</text>\n";
        x += 90;
    }
    out << "</g>\n";
}
}  // namespace

double ChartSvg::NiceStep(double range, int count) {
    // The floor keeps log10 away from zero; count must be positive.
    double raw = std::max(range, 1e-9) / count;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Takes the first factor that is not below the raw step, so a range needs at most about count
    // steps: 1234 in 5 parts is 246.8, power 100, and 500 is chosen. The slack stops a rounding
    // error from pushing an exact 2 up to 5.
    for (double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * power + 1e-9 * power) return factor * power;
    // Raw steps above 5 times the power go to the next power of ten: 400 in 5 parts is 80, which
    // gives 100.
    return 10.0 * power;
}

std::string ChartSvg::TimeLabel(float seconds) {
    // Rounded before splitting into minutes, so 59.6 reads "1m" and not "60s".
    int whole = static_cast<int>(std::lround(seconds));
    if (whole < 60) return std::to_string(whole) + "s";
    int rest = whole % 60;
    return std::to_string(whole / 60) + "m" + (rest ? std::to_string(rest) + "s" : "");
}

std::string ChartSvg::Render(const ChartData& data) {
    Scales scales = MakeScales(data);
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Width << "\" height=\"" << Height
        << "\" viewBox=\"0 0 " << Width << " " << Height << "\" font-family=\"DejaVu Sans, sans-serif\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // The shading must come first, or its filled rectangles would hide the grid and curves; the
    // purchase marks come after the lines they sit on.
    DrawPeriods(out, data, scales);
    DrawAxes(out, scales);
    DrawLines(out, data, scales);
    DrawPurchases(out, data, scales);
    DrawLegend(out);
    out << "</svg>\n";
    return out.str();
}

engine::Status ChartSvg::Write(const std::string& path, const ChartData& data) {
    return engine::WriteFileDurably(path, Render(data));
}
