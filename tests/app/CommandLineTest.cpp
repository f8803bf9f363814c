/*
 * Runs the program with chosen arguments and judges it from outside, by its exit code, its output
 * texts and the screenshots it leaves. Refused input must end with status 2 and a single line of
 * error text, while help and the screenshot runs must end with 0. The cases share no state but the
 * test folder, where a broken scene is written and the images are read back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/RunProgram.h"
#include "support/TestTempDir.h"

namespace {
// Counts newline characters, so a message with no newline at all gives 0 and "a\nb" gives 1.
int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}
}  // namespace

TEST(CommandLine, BadOptionsGiveOneLineAndStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--no-such-option"},
        {"--headless", "--seconds", "soon"},
        {"--headless", "--seconds", "-5"},
        {"--headless", "--bot", "clever"},
        {"--headless", "--safe-area", "10,20"},
        {"--headless", "--scene", "/no/such/scene.json"},
        {"--headless", "--screenshot-at", "2"},
        {"--headless", "--random-taps"},
        {"--headless", "--samples", "0"},
    };
    for (const auto& arguments : cases) {
        // Names the failing case by its last argument, such as "-5" or "clever".
        SCOPED_TRACE(arguments.back());
        ProgramResult result = RunFerrisPark(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(LineCount(result.err), 1) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(CommandLine, BadSceneNamesTheFileObjectAndField) {
    std::string path = TestTempDir() + "/bad.scene.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(path) << R"({"objects": [{"id": 1, "name": "Cam", "components": [
        {"type": "Camera", "fieldOfView": "wide"}]}]})";
    ProgramResult result = RunFerrisPark({"--headless", "--seconds", "1", "--scene", path});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(path + ": object 'Cam' / Camera / fieldOfView: expected a number"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(LineCount(result.err), 1);
}

TEST(CommandLine, HelpListsTheOptions) {
    ProgramResult result = RunFerrisPark({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option : {"--headless", "--seconds", "--seed", "--bot", "--report", "--trace",
                               "--screenshot", "--screenshot-at", "--safe-area", "--scene", "--random-taps"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

TEST(CommandLine, SamplesOptionDrawsWithOrWithoutMultisamplingFromTheSecondFrameOn) {
    // The first frame comes sooner with one sample; the multisampled target is made after it.
    const struct {
        // Kept as text because it serves both as the option's value and as part of the file name.
        const char* at;
        bool multisampled;
    } cases[] = {{"0", false}, {"0.5", true}};
    for (const auto& c : cases) {
        // The two images of a pair are compared byte for byte as files, so both runs use the same
        // seed and moment and differ only in the sample count.
        std::string shots[2];
        for (int i = 0; i < 2; ++i) {
            const std::string samples = i == 0 ? "1" : "4";
            const std::string path = TestTempDir() + "/samples-" + samples + "-at-" + c.at + ".png";
            ProgramResult result = RunFerrisPark({"--headless", "--seed", "1", "--samples", samples,
                                                  "--screenshot", path, "--screenshot-at", c.at});
            ASSERT_EQ(result.exitCode, 0) << result.err;
            std::ifstream file(path, std::ios::binary);
            shots[i].assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            ASSERT_FALSE(shots[i].empty());
        }
        if (c.multisampled)
            EXPECT_NE(shots[0], shots[1]) << "at " << c.at << " s multisampled edges blend";
        else
            EXPECT_EQ(shots[0], shots[1]) << "the first frame is drawn with one sample";
    }
}
