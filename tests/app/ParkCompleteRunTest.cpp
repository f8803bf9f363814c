#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/ShippedSceneCopy.h"
#include "support/TestTempDir.h"

// The ending played through: the shipped scene with money enough to buy the whole park at once, and
// the clear popup's button made to cover the screen so the bot's next tap presses it. The greedy bot
// expands to the last field and fills its wheel, the popup shows, and its button starts a new game.
namespace {
using nlohmann::json;

std::string WriteRichScene(const std::string& name) {
    json scene = ReadShippedScene();
    for (json& object : scene["objects"]) {
        if (!object.contains("components")) continue;
        for (json& component : object["components"]) {
            if (component["type"] == "Game") component["_initialMoney"] = 1'000'000;
            if (component["type"] == "OrvoPopupManager") component["IsDontDestroy"] = false;
            if (object.value("name", "") == "Button" && object.value("parent", 0) == 611 &&
                component["type"] == "RectTransform") {
                component["sizeDelta"] = {4000, 4000};
                component["anchoredPosition"] = {0, -2000};
            }
        }
    }
    return WriteBesideShippedBake(scene, name);
}
}  // namespace

TEST(ParkCompleteRun, FullLastWheelShowsTheClearPopupWhoseButtonPlaysAgain) {
    const std::string dir = TestTempDir() + "/park-complete";
    std::filesystem::create_directories(dir);
    const ProgramResult result = RunFerrisPark(
        {"--headless", "--scene", WriteRichScene("park-complete"), "--seconds", "20", "--bot", "greedy",
         "--seed", "2", "--report", dir + "/report.json", "--trace", dir + "/trace.jsonl"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::ifstream reportFile(dir + "/report.json");
    const json report = json::parse(reportFile);
    ASSERT_TRUE(report["clearedAt"].is_number()) << report.dump();
    EXPECT_GE(report["restarts"].get<int>(), 1) << "the popup's button started the game again";

    std::vector<std::string> events;
    double clearAt = -1.0, restartAt = -1.0;
    std::ifstream trace(dir + "/trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        const json event = json::parse(line);
        const std::string kind = event["event"];
        if (kind == "clear" && clearAt < 0.0) clearAt = event["t"].get<double>();
        if (kind == "restart" && restartAt < 0.0) restartAt = event["t"].get<double>();
    }
    EXPECT_DOUBLE_EQ(clearAt, report["clearedAt"].get<double>());
    EXPECT_GT(restartAt, clearAt) << "the restart follows the ending";
}
