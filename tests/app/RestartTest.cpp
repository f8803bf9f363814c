#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/ShippedSceneCopy.h"
#include "support/TestTempDir.h"

namespace {
using nlohmann::json;

// The main scene with its game-over popup shown from the start, its RETRY button covering the
// screen and the popups not kept across loads: every tap of the bot restarts the game, and every
// restart brings the popup back.
std::string WriteRestartingScene(const std::string& name) {
    json scene = ReadShippedScene();
    for (json& object : scene["objects"]) {
        if (object.value("name", "") == "Game Over Popup") object["active"] = true;
        if (!object.contains("components")) continue;
        for (json& component : object["components"]) {
            if (component["type"] == "OrvoPopupManager") component["IsDontDestroy"] = false;
            if (object["id"] == 623 && component["type"] == "RectTransform") {
                component["sizeDelta"] = {4000, 4000};
                component["anchoredPosition"] = {0, -2000};
            }
        }
    }
    return WriteBesideShippedBake(scene, name);
}

std::vector<json> ReadTrace(const std::string& path) {
    std::vector<json> events;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) events.push_back(json::parse(line));
    return events;
}

struct Outputs {
    bool report, trace, chart;
};

// A run of twenty seconds with a restart a second; windowed runs are shorter, their frames slow.
void PlayAndCheck(const std::string& name, bool headless, const Outputs& outputs) {
    SCOPED_TRACE(name);
    const std::string dir = TestTempDir() + "/" + name;
    std::filesystem::create_directories(dir);
    std::vector<std::string> arguments = {"--scene",   WriteRestartingScene(name),
                                          "--seconds", headless ? "20" : "4",
                                          "--bot",     "greedy",
                                          "--seed",    "5"};
    if (headless) arguments.push_back("--headless");
    if (outputs.report) arguments.insert(arguments.end(), {"--report", dir + "/report.json"});
    if (outputs.trace) arguments.insert(arguments.end(), {"--trace", dir + "/trace.jsonl"});
    if (outputs.chart) arguments.insert(arguments.end(), {"--chart", dir + "/chart.svg"});
    const ProgramResult result = RunFerrisPark(arguments, headless ? "" : DisplayEnvironment);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    if (outputs.chart) {
        EXPECT_GT(std::filesystem::file_size(dir + "/chart.svg"), 0u);
    }
    if (!outputs.report) return;
    std::ifstream reportFile(dir + "/report.json");
    const json report = json::parse(reportFile);
    const int restarts = report["restarts"].get<int>();
    EXPECT_GE(restarts, headless ? 10 : 2);
    EXPECT_GT(report["gameStartedAt"].get<double>(), 0.0);
    EXPECT_LT(report["gameStartedAt"].get<double>(), report["seconds"].get<double>());
    if (!outputs.trace) return;
    // One "restart" line per restart, each followed by the new game's start; the report's economy is
    // that of the game after the last one.
    const std::vector<json> trace = ReadTrace(dir + "/trace.jsonl");
    int restartLines = 0;
    int64_t money = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
        const std::string event = trace[i]["event"];
        if (event == "restart") {
            ++restartLines;
            ASSERT_LT(i + 1, trace.size());
            EXPECT_EQ(trace[i + 1]["event"], "start");
            EXPECT_EQ(trace[i]["t"], trace[i + 1]["t"]);
        }
        if (event == "start") money = trace[i]["money"].get<int64_t>();
        if (event == "payout") money += trace[i]["amount"].get<int64_t>();
        if (event == "purchase") money -= trace[i]["price"].get<int64_t>();
    }
    EXPECT_EQ(restartLines, restarts);
    EXPECT_EQ(money, report["money"].get<int64_t>());
}
}  // namespace

TEST(Restart, HeadlessRunSurvivesRestartsWithEveryOutputOrNone) {
    PlayAndCheck("restart-plain", true, {false, false, false});
    PlayAndCheck("restart-report", true, {true, false, false});
    PlayAndCheck("restart-all", true, {true, true, true});
}

TEST(Restart, WindowedRunSurvivesRestarts) {
    PlayAndCheck("restart-window-plain", false, {false, false, false});
    PlayAndCheck("restart-window-all", false, {true, true, true});
}
