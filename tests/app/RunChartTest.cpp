/*
 * Checks the SVG chart of a run, both as the program writes it and as ChartSvg draws it from
 * hand-made data. One long run is played for the whole RunChart suite, and its chart, report and
 * trace are kept together in a ChartedRun. MarksOfClass reads the chart's elements back by class,
 * and the tests compare their data attributes with the trace and report of the same run. The other
 * tests cover a chart path that cannot be written, and the label, step and drawing code called
 * directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ChartSvg.h"
#include "support/RunProgram.h"
#include "support/TestTempDir.h"

namespace {
using nlohmann::json;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The chart's own marks, read back from the SVG: every element that carries a class and data-*.
struct ParsedMark {
    std::string tag;
    std::map<std::string, std::string> attributes;
};

// A plain scan rather than std::regex: g++ 12 warns inside <regex> under the sanitizers.
std::vector<ParsedMark> MarksOfClass(const std::string& svg, const std::string& cls) {
    std::vector<ParsedMark> marks;
    // Takes whatever stands between '<' and the next '>' as one element, so it relies on attribute
    // values that contain no '>'.
    for (size_t open = svg.find('<'); open != std::string::npos; open = svg.find('<', open + 1)) {
        size_t close = svg.find('>', open);
        std::string element = svg.substr(open + 1, close - open - 1);
        size_t nameEnd = element.find(' ');
        // An element with no blank, such as a closing tag, has no attributes and cannot match a
        // class.
        if (nameEnd == std::string::npos) continue;
        ParsedMark mark{element.substr(0, nameEnd), {}};
        // Each round finds the next =" and takes the name before it and the value after it. In
        // circle class="purchase" the =" is at 12, so the name is the 5 characters from 7 and the
        // value the 8 from 14.
        for (size_t at = nameEnd; (at = element.find("=\"", at)) != std::string::npos;) {
            size_t nameStart = element.rfind(' ', at) + 1;
            size_t valueEnd = element.find('"', at + 2);
            mark.attributes[element.substr(nameStart, at - nameStart)] =
                element.substr(at + 2, valueEnd - at - 2);
            // Going on after the closing quote keeps the blanks inside a value, as in a list of
            // numbers, from being taken for the start of a name.
            at = valueEnd + 1;
        }
        // Looking up a missing class adds an empty one, so an element without a class simply does
        // not match.
        if (mark.attributes["class"] == cls) marks.push_back(mark);
    }
    return marks;
}

std::vector<double> Numbers(const std::string& text) {
    std::vector<double> values;
    std::istringstream in(text);
    // Stops at the end or at the first thing that is not a number. A list shortened that way shows
    // up in the size checks of the callers.
    for (double v; in >> v;) values.push_back(v);
    return values;
}

struct ChartedRun {
    ProgramResult result;
    std::string svg;
    json report;
    std::vector<json> trace;
};

ChartedRun PlayWithChart() {
    const std::string base = TestTempDir() + "/chart-run";
    ChartedRun run;
    run.result = RunFerrisPark({"--headless", "--seconds", "180", "--bot", "greedy", "--seed", "3", "--chart",
                                base + ".svg", "--report", base + ".json", "--trace", base + ".jsonl"});
    run.svg = ReadText(base + ".svg");
    // With exceptions off, a missing or broken report gives a discarded value instead of a throw,
    // so SetUp can still show the exit code and the program's error text.
    run.report = json::parse(ReadText(base + ".json"), nullptr, false);
    std::ifstream trace(base + ".jsonl");
    for (std::string line; std::getline(trace, line);) run.trace.push_back(json::parse(line));
    return run;
}

std::vector<json> EventsNamed(const std::vector<json>& trace, const std::string& name) {
    std::vector<json> events;
    for (const json& e : trace)
        if (e["event"] == name) events.push_back(e);
    return events;
}

// The three-minute run is played once, before the first test of the suite. Sharing it works
// because the tests only read it: the marks and events they pick out are copies.
class RunChart : public testing::Test {
protected:
    static void SetUpTestSuite() { run = new ChartedRun(PlayWithChart()); }
    static void TearDownTestSuite() { delete run; }
    // A fatal failure here skips the test's body, so a failed run is reported with its error text
    // and its missing data is never touched.
    void SetUp() override { ASSERT_EQ(run->result.exitCode, 0) << run->result.err; }
    static ChartedRun* run;
};
ChartedRun* RunChart::run = nullptr;

TEST_F(RunChart, PurchaseMarksAreExactlyTheTracedPurchases) {
    std::vector<json> traced = EventsNamed(run->trace, "purchase");
    std::vector<ParsedMark> marks = MarksOfClass(run->svg, "purchase");
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(marks.size(), traced.size());
    std::map<std::string, std::string> shapeOfKind{
        {"add", "circle"}, {"merge", "rect"}, {"expand", "polygon"}};
    std::map<std::string, int> kindsSeen;
    for (size_t i = 0; i < marks.size(); ++i) {
        // The chart holds times as text, so they are compared to within a thousandth of a second.
        // Kinds and prices must match exactly.
        EXPECT_NEAR(std::stod(marks[i].attributes["data-t"]), traced[i]["t"].get<double>(), 1e-3);
        EXPECT_EQ(marks[i].attributes["data-kind"], traced[i]["kind"]);
        EXPECT_EQ(std::stoi(marks[i].attributes["data-price"]), traced[i]["price"].get<int>());
        EXPECT_EQ(marks[i].tag, shapeOfKind[marks[i].attributes["data-kind"]]);
        ++kindsSeen[marks[i].attributes["data-kind"]];
    }
    EXPECT_EQ(kindsSeen.size(), 3u) << "three minutes of greedy play buy every kind";
}

TEST_F(RunChart, MoneyIsSampledEverySecondAndEndsAtTheReportedMoney) {
    std::vector<ParsedMark> money = MarksOfClass(run->svg, "money");
    // The whole curve is one element, with its times and its amounts as two lists in data
    // attributes.
    ASSERT_EQ(money.size(), 1u);
    std::vector<double> times = Numbers(money[0].attributes["data-t"]);
    std::vector<double> values = Numbers(money[0].attributes["data-values"]);
    ASSERT_EQ(times.size(), values.size());
    ASSERT_GE(times.size(), 180u);
    // The last gap is left out: the final sample stands at the end of the run, however soon that
    // comes after the one before.
    for (size_t i = 1; i + 1 < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 1.0, 0.02) << i;
    EXPECT_NEAR(times.back(), run->report["seconds"].get<double>(), 1e-3);
    EXPECT_EQ(values.back(), run->report["money"].get<double>());
    EXPECT_EQ(values.front(), EventsNamed(run->trace, "start")[0]["money"].get<double>());
    // Income is drawn over the same samples as money, so it must have one value for each time.
    std::vector<double> income = Numbers(MarksOfClass(run->svg, "income")[0].attributes["data-values"]);
    EXPECT_EQ(income.size(), times.size());
}

TEST_F(RunChart, ShadedPeriodsStartAtTheTracedFieldChanges) {
    std::vector<json> traced = EventsNamed(run->trace, "field");
    std::vector<ParsedMark> periods = MarksOfClass(run->svg, "period");
    ASSERT_EQ(periods.size(), traced.size());
    // With only one period, no change of field would be tested.
    ASSERT_GE(periods.size(), 2u);
    for (size_t i = 0; i < periods.size(); ++i) {
        EXPECT_EQ(std::stoi(periods[i].attributes["data-field"]), traced[i]["index"].get<int>());
        EXPECT_NEAR(std::stod(periods[i].attributes["data-start"]), traced[i]["t"].get<double>(), 1e-3);
        // The trace counts fields from 0 and the chart's labels from 1: index 0 is shown as "Field
        // 1".
        EXPECT_NE(run->svg.find(">Field " + std::to_string(traced[i]["index"].get<int>() + 1) + "<"),
                  std::string::npos);
    }
}

TEST(RunChartOptions, UnwritableChartPathFailsWithOneLineBeforeTheRun) {
    const std::string report = TestTempDir() + "/chart-unwritable.json";
    // The missing report is the evidence at the end of this test, so one from an earlier run has
    // to go first.
    std::filesystem::remove(report);
    ProgramResult result = RunFerrisPark(
        {"--headless", "--seconds", "5", "--report", report, "--chart", "/nonexistent/dir/chart.svg"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find("/nonexistent/dir/chart.svg"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(report)) << "the run must not have started";
}

TEST(ChartSvg, TimeLabelsUseSecondsThenMinutes) {
    // 59.6 is rounded before the unit is chosen, which gives "1m" and not "60s". Whole minutes
    // drop their seconds, so 600 is "10m" while 90 is "1m30s".
    struct Case {
        float seconds;
        const char* label;
    } cases[] = {{0, "0s"}, {45, "45s"}, {59.6f, "1m"}, {60, "1m"}, {90, "1m30s"}, {600, "10m"}};
    for (const Case& c : cases) EXPECT_EQ(ChartSvg::TimeLabel(c.seconds), c.label) << c.seconds;
}

TEST(ChartSvg, NiceStepsAreOneTwoOrFiveTimesAPowerOfTen) {
    // The step is the smallest round number that covers the range in at most `count` steps: 2300 /
    // 5 = 460 gives 500, 180 / 8 = 22.5 gives 50, and 1000 / 5 = 200 is round already and stays.
    struct Case {
        double range;
        int count;
        double step;
    } cases[] = {{100, 5, 20}, {1000, 5, 200}, {2300, 5, 500}, {7, 5, 2}, {180, 8, 50}, {0.3, 5, 0.1}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ChartSvg::NiceStep(c.range, c.count), c.step) << c.range;
}

TEST(ChartSvg, AxesShowShortDollarsAndEveryKindHasItsOwnShapeAndColour) {
    ChartData data;
    data.samples = {{0, 0, 0}, {1, 1500, 20}, {2, 2400, 40}};
    // The last two numbers of a purchase are its price and the money left after it, so the money
    // before is their sum: 500 + 900 = 1400 for the Merge and 800 + 700 = 1500 for the Expand.
    data.purchases = {{0.5f, PurchaseKind::Add, 250, 100},
                      {1.5f, PurchaseKind::Merge, 500, 900},
                      {1.7f, PurchaseKind::Expand, 800, 700}};
    data.periods = {{0, 0}, {1.7f, 1}};
    data.endTime = 2;
    std::string svg = ChartSvg::Render(data);
    // The highest sample is 2400, so the axis goes up to 2500. Income peaks at 40, which is round
    // already and stays the top label.
    EXPECT_NE(svg.find(">$2.50K<"), std::string::npos) << "money axis tops out at the next round step";
    EXPECT_NE(svg.find(">$40/s<"), std::string::npos);
    std::vector<ParsedMark> marks = MarksOfClass(svg, "purchase");
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].tag, "circle");
    EXPECT_EQ(marks[1].tag, "rect");
    EXPECT_EQ(marks[2].tag, "polygon");
    EXPECT_NE(marks[0].attributes["fill"], marks[1].attributes["fill"]);
    EXPECT_NE(marks[1].attributes["fill"], marks[2].attributes["fill"]);
    // Marks stand at the money before the purchase: the Expand's $1.5K above the Merge's $1.4K, though
    // the Merge left more money behind.
    const double mergeCenter =
        std::stod(marks[1].attributes["y"]) + std::stod(marks[1].attributes["height"]) / 2;
    const std::string& apex = marks[2].attributes["points"];
    // Takes the y of the first point listed, the number after the first comma, and goes 7 units
    // down to the middle of the shape.
    const double expandCenter = std::stod(apex.substr(apex.find(',') + 1)) + 7.0;
    // In SVG y grows downwards, so the mark that stands higher has the smaller y.
    EXPECT_LT(expandCenter, mergeCenter);
    for (const char* legend : {">Add<", ">Merge<", ">Expand<", ">money<", ">income per second<"})
        EXPECT_NE(svg.find(legend), std::string::npos) << legend;
}
}  // namespace
