#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/RunProgram.h"
#include "support/TestTempDir.h"

namespace {
std::string TraceOf(const std::vector<std::string>& extra, const std::string& name) {
    std::string path = TestTempDir() + "/" + name + ".trace.jsonl";
    std::vector<std::string> arguments = {"--headless", "--seconds", "20",      "--seed", "7",
                                          "--bot",      "tapper",    "--trace", path};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    ProgramResult result = RunFerrisPark(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountOf(const std::string& trace, const std::string& event) {
    int count = 0;
    std::string needle = "\"event\":\"" + event + "\"";
    for (size_t at = trace.find(needle); at != std::string::npos; at = trace.find(needle, at + 1)) ++count;
    return count;
}
}  // namespace

// The tapper in the middle of the screen only ever boosts; random taps fall where the seed says and
// may land on an upgrade button, as a person's would (seed 7 buys a gondola within 20 seconds).
TEST(RandomTaps, FallWhereTheSeedSaysAndCanPressUpgradeButtons) {
    std::string middle = TraceOf({}, "middle");
    std::string first = TraceOf({"--random-taps"}, "random-1");
    std::string again = TraceOf({"--random-taps"}, "random-2");
    EXPECT_EQ(first, again);
    EXPECT_EQ(CountOf(middle, "boost"), 20);
    EXPECT_EQ(CountOf(middle, "purchase"), 0);
    EXPECT_GT(CountOf(first, "purchase"), 0);
}
