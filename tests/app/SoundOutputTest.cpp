/*
 * Plays the game for two seconds with SDL's disk driver in place of a sound card and examines the
 * samples it wrote. A fresh data folder for each run holds both the recording and the preferences,
 * so a muted start is set up by writing the preference file before the program runs. Other runs
 * use drivers that give no sound and expect a normal exit with no output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestTempDir.h"

namespace {
// The samples SDL's disk driver wrote: mono 32-bit floats, as the game opens its device.
std::vector<float> ReadSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // The division drops an incomplete sample at the end. A file that was never created gives an
    // empty result.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
    return samples;
}

float Peak(const std::vector<float>& samples, size_t from) {
    float peak = 0.0f;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

struct WindowedRun {
    ProgramResult result;
    std::vector<float> samples;
};

WindowedRun PlayWindowed(const std::string& name, const std::string& driver, bool muted) {
    const std::string dir = TestTempDir() + "/sound-" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (muted) std::ofstream(dir + "/prefs.txt") << "ferris-park-prefs 1\n1 SoundMuted\n";
    const std::string raw = dir + "/out.raw";
    WindowedRun run;
    run.result =
        RunFerrisPark({"--seconds", "2", "--seed", "1", "--bot", "tapper", "--samples", "1"},
                      {{"SDL_AUDIODRIVER", driver}, {"SDL_DISKAUDIOFILE", raw}, {"FERRIS_PARK_DATA", dir}});
    run.samples = ReadSamples(raw);
    return run;
}
}  // namespace

TEST(SoundOutput, AWindowedGameIsHeardThroughTheDevice) {
    WindowedRun run = PlayWindowed("heard", "disk", false);
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.result.err, "");  // SDL's own notice about the disk driver is kept off stderr too
    // At 44100 mono samples a second this asks for more than half a second of sound from the
    // two-second run.
    ASSERT_GT(run.samples.size(), 44100u / 2);
    EXPECT_GT(Peak(run.samples, 0), 0.1f);
    EXPECT_LE(Peak(run.samples, 0), 1.0f);
}

TEST(SoundOutput, AMutedGameIsSilentFromTheStart) {
    WindowedRun run = PlayWindowed("muted", "disk", true);
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    // This must come before the silence check, because Peak of an empty recording is 0 too.
    ASSERT_GT(run.samples.size(), 44100u / 2);
    EXPECT_EQ(Peak(run.samples, 0), 0.0f);
}

TEST(SoundOutput, NoSoundDeviceMeansASilentGameAndNothingPrinted) {
    // A driver SDL does not have, and ALSA, which on a build machine finds no card and would print.
    for (const char* driver : {"no-such-driver", "alsa"}) {
        SCOPED_TRACE(driver);
        WindowedRun run = PlayWindowed(std::string("none-") + driver, driver, false);
        EXPECT_EQ(run.result.exitCode, 0);
        EXPECT_EQ(run.result.err, "");
        EXPECT_EQ(run.result.out, "");
    }
}
