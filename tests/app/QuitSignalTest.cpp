/*
 * Runs the real program with far more seconds than it will get, sends it SIGTERM or SIGINT, and
 * checks that it finishes by itself with whole output files or none. The cases share one folder
 * and the same file names, so each begins by deleting what the one before left. The exit code, the
 * error output, the report, the trace and the saved park are then checked against each other.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/FileContents.h"
#include "support/RunProgram.h"
#include "support/TestTempDir.h"

namespace {
// Long enough that only a signal ends the run.
constexpr const char* ForEver = "100000";
// A run stopped by a signal is done well within this (wall seconds).
constexpr double Promptly = 10.0;

struct SignalCase {
    const char* what;
    int signal;
    // An empty list stands for the windowed run, which the park check at the end relies on.
    std::vector<std::string> mode;  // besides --seconds, --report and --trace
    bool outputsWritten;  // else the run ends unfinished and leaves none
};
}  // namespace

TEST(QuitSignal, EveryRunStopsPromptlyOnTermOrInterruptWithItsOutputsWholeOrAbsent) {
    const std::string dir = TestTempDir() + "/quit-signal";
    std::filesystem::create_directories(dir);
    const std::string shot = dir + "/shot.png";
    // The screenshot time of 99999 lies within the 100000 seconds asked for, so the request is
    // valid but still open when the signal comes.
    const SignalCase cases[] = {
        {"headless, SIGTERM", SIGTERM, {"--headless"}, true},
        {"headless, SIGINT", SIGINT, {"--headless", "--bot", "greedy"}, true},
        {"headless with a screenshot not reached",
         SIGTERM,
         {"--headless", "--screenshot", shot, "--screenshot-at", "99999"},
         false},
        {"windowed, SIGTERM", SIGTERM, {}, true},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string report = dir + "/report.json", trace = dir + "/trace.jsonl";
        for (const std::string& path : {report, trace, shot}) std::filesystem::remove(path);
        std::vector<std::string> arguments = {"--seconds", ForEver, "--report", report, "--trace", trace};
        arguments.insert(arguments.end(), c.mode.begin(), c.mode.end());
        const std::string data = dir + "/data";
        // A park saved by an earlier run could add to the played seconds, which are compared with
        // this run's alone.
        std::filesystem::remove_all(data);
        RunningProgram program(
            arguments, EnvironmentSettings(std::string(DisplayEnvironment) + " FERRIS_PARK_DATA=" + data));
        // Time to start up: a signal that came before the program handles it would end the process
        // outright.
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        program.Signal(c.signal);
        const ProgramResult result = program.Wait(Promptly);
        ASSERT_FALSE(result.timedOut) << "did not stop";
        // Zero means the program caught the signal and left through its normal exit.
        EXPECT_EQ(program.TermSignal(), 0) << "ended by the signal instead of finishing";
        EXPECT_FALSE(std::filesystem::exists(shot));
        if (!c.outputsWritten) {
            // A screenshot that was asked for and never taken makes the run a failure, so neither
            // report nor trace may be left behind.
            EXPECT_EQ(result.exitCode, 2) << result.err;
            EXPECT_NE(result.err.find("the run ended before --screenshot-at"), std::string::npos)
                << result.err;
            EXPECT_FALSE(std::filesystem::exists(report));
            EXPECT_FALSE(std::filesystem::exists(trace));
            continue;
        }
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const nlohmann::json figures = nlohmann::json::parse(FileContents(report));
        EXPECT_GT(figures["seconds"].get<double>(), 0.0);
        // The run must have played for some time, but have stopped well short of the time asked
        // for.
        EXPECT_LT(figures["seconds"].get<double>(), 99999.0);
        const std::string lines = FileContents(trace);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), '\n') << "the trace ends in a whole line";
        // A window keeps the player's park and saves it on the way out, long before its next
        // periodic save; a headless run keeps none.
        const nlohmann::json park = nlohmann::json::parse(FileContents(data + "/park.json"), nullptr, false);
        if (c.mode.empty()) {
            ASSERT_TRUE(park.is_object());
            // The save on the way out must be as recent as the report, to within a tenth of a
            // second.
            EXPECT_NEAR(park["park"]["playedSeconds"].get<double>(), figures["seconds"].get<double>(), 0.1);
        } else {
            EXPECT_FALSE(std::filesystem::exists(data + "/park.json"));
        }
    }
}
