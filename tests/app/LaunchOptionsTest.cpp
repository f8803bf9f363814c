#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LaunchOptions.h"

// Game times given on the command line keep the clock's own precision: a float would round a run of
// a few months to whole seconds.
TEST(LaunchOptions, GameTimesAreKeptToTheClocksPrecision) {
    std::vector<std::string> words{"ferris-park", "--headless",      "--seconds",       "16777217.25",
                                   "--screenshot", "shot.png",       "--screenshot-at", "16777217.125",
                                   "--record",     "clip.mp4",       "--record-from",   "16777216.5"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    engine::Result<LaunchOptions> options = ParseLaunchOptions(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(options) << options.ToStatus().Error();
    EXPECT_EQ(options->RunSeconds(), 16777217.25);
    EXPECT_EQ(options->screenshotAt, 16777217.125);
    EXPECT_EQ(options->recordFrom, 16777216.5);
}
