/*
 * Runs the game program with its recording flags and judges the clip from outside, by exit code,
 * error output, file size and the number of frames ffprobe decodes. The two tests that make a clip
 * skip themselves when no ffmpeg is found. The failing runs need no encoder, as they expect exit
 * code 2 and one line of error text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "VideoRecorder.h"
#include "support/RunProgram.h"
#include "support/TestTempDir.h"

namespace {
// Frames in a video as ffprobe decodes them; -1 when it cannot tell.
int FrameCount(const std::string& clip) {
    std::string command =
        "ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of "
        "csv=p=0 '" +
        clip + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    int frames = -1;
    // The shell starts even when ffprobe is absent or the clip is unreadable, so popen succeeds
    // and the missing number shows up here instead.
    if (std::fscanf(pipe, "%d", &frames) != 1) frames = -1;
    pclose(pipe);
    return frames;
}

TEST(Record, OneSecondClipIsEncodedByFfmpeg) {
    if (VideoRecorder::FindFfmpeg().empty()) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string clip = TestTempDir() + "/record-clip.mp4";
    // A clip left by an earlier run would otherwise satisfy the existence check below.
    std::filesystem::remove(clip);
    ProgramResult result = RunFerrisPark({"--headless", "--bot", "tapper", "--seed", "2", "--record", clip,
                                          "--record-from", "0.5", "--record-seconds", "1"},
                                         DisplayEnvironment);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.err.empty()) << result.err;
    ASSERT_TRUE(std::filesystem::exists(clip));
    // Sixty 540x960 frames of the park: far more than an empty container, far less than raw pixels.
    auto size = std::filesystem::file_size(clip);
    EXPECT_GT(size, 20'000u);
    // The raw frames would take 60 * 540 * 960 * 4 = 124,416,000 bytes, so the clip must stay
    // below a tenth of that, 12,441,600.
    EXPECT_LT(size, 60u * 540 * 960 * 4 / 10);
    EXPECT_EQ(FrameCount(clip), 60);
}

TEST(Record, ClipLongerThanTheRunStillGetsAllItsFrames) {
    if (VideoRecorder::FindFfmpeg().empty()) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string clip = TestTempDir() + "/record-late.mp4";
    ProgramResult result = RunFerrisPark(
        {"--headless", "--seconds", "1", "--record", clip, "--record-from", "0.8", "--record-seconds", "0.5"},
        DisplayEnvironment);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The clip's window reaches from 0.8 s to 1.3 s, past the end of the one-second run, yet half
    // a second at 60 frames a second must still give 30.
    EXPECT_EQ(FrameCount(clip), 30);
}

TEST(Record, MissingFfmpegOrWindowedRunFailsWithOneLine) {
    struct Case {
        std::vector<std::string> arguments;
        std::string environment;
        std::string mentions;
    } cases[] = {
        {{"--headless", "--record", TestTempDir() + "/no-ffmpeg.mp4"}, "PATH=/nonexistent", "ffmpeg"},
        {{"--record", TestTempDir() + "/windowed.mp4"}, "", "--headless"},
        {{"--headless", "--record-from", "2"}, "", "--record"},
    };
    for (const Case& c : cases) {
        ProgramResult result = RunFerrisPark(c.arguments, c.environment);
        EXPECT_EQ(result.exitCode, 2) << c.mentions;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
    }
}
}  // namespace
