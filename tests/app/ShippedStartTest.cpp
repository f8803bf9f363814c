#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "support/RunProgram.h"
#include "support/TestTempDir.h"

// The first minute of the shipped scene has to hook a new player: money comes soon with taps and
// without, and the first gondola can be bought at once. The later milestones of a long greedy run
// (first Expand, last field, park complete) are checked by scripts/check-feel.
namespace {
using nlohmann::json;

struct StartRun {
    std::optional<double> firstPayout;
    std::optional<double> firstAdd;
};

StartRun PlayStart(const std::string& bot, int seconds, int seed) {
    const std::string trace = TestTempDir() + "/start-" + bot + "-" + std::to_string(seed) + ".trace.jsonl";
    std::filesystem::remove(trace);
    const ProgramResult result = RunFerrisPark(
        {"--headless", "--scene", FERRIS_ASSET_DIR "/scenes/Main.scene.json", "--seconds",
         std::to_string(seconds), "--bot", bot, "--seed", std::to_string(seed), "--trace", trace});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    StartRun run;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const json event = json::parse(line);
        const std::string kind = event.value("event", "");
        if (kind == "payout" && !run.firstPayout) run.firstPayout = event["t"].get<double>();
        if (kind == "purchase" && event.value("kind", "") == "add" && !run.firstAdd)
            run.firstAdd = event["t"].get<double>();
    }
    return run;
}
}  // namespace

TEST(ShippedStart, FirstFareComesWithinFifteenSecondsTappingAndFortyWithout) {
    struct Case {
        const char* bot;
        double limit;
    };
    for (const Case& c : {Case{"tapper", 15.0}, Case{"none", 40.0}})
        for (int seed : {1, 2}) {
            SCOPED_TRACE(std::string(c.bot) + ", seed " + std::to_string(seed));
            const StartRun run = PlayStart(c.bot, static_cast<int>(c.limit) + 5, seed);
            ASSERT_TRUE(run.firstPayout.has_value());
            EXPECT_LE(*run.firstPayout, c.limit);
        }
}

TEST(ShippedStart, FirstGondolaIsBoughtWithinTenSeconds) {
    const StartRun run = PlayStart("greedy", 15, 1);
    ASSERT_TRUE(run.firstAdd.has_value());
    EXPECT_LE(*run.firstAdd, 10.0);
}
