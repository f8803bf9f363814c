/*
 * Runs the "tool sounds" command, which renders a file of sound recipes to WAV files in a folder,
 * and checks the results byte by byte. The shipped recipes must give 16-bit mono files with a
 * correct header, and bad recipes must be refused before a WAV file is written. Each test starts
 * from an emptied folder, so what it finds there comes from its own run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/RunProgram.h"
#include "support/TestTempDir.h"

namespace {
std::string Fresh(const std::string& name) {
    const std::string dir = TestTempDir() + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts at the last byte, which is the most significant: the bytes 44 AC 00 00 give 0xAC44 =
// 44100. The cast keeps bytes above 127 from turning negative and spoiling the upper bits.
uint32_t Little(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
}  // namespace

TEST(SoundRenderTool, WritesEveryShippedSoundAsAMonoWav) {
    const std::string dir = Fresh("wavs");
    ProgramResult run = RunFerrisPark({"tool", "sounds", FERRIS_ASSET_DIR "/Audio/Sounds.sounds.json", dir});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const char* name : {"boost", "add", "merge", "merge land", "expand", "coin", "refused", "music"}) {
        SCOPED_TRACE(name);
        const std::string wav = Read(dir + "/" + name + ".wav");
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Little(wav, 22, 2), 1u);  // mono
        EXPECT_EQ(Little(wav, 24, 4), 44100u);
        EXPECT_EQ(Little(wav, 34, 2), 16u);
        // The header takes 44 bytes, so the data size stored at offset 40 must equal the rest of
        // the file.
        EXPECT_EQ(Little(wav, 40, 4), wav.size() - 44);
        EXPECT_NE(run.out.find(dir + "/" + name + ".wav: "), std::string::npos);
    }
    EXPECT_EQ(Little(Read(dir + "/music.wav"), 40, 4), 8u * 44100 * 2);  // the loop's eight seconds
}

TEST(SoundRenderTool, BadRecipesAreOneLineAndNothingIsWritten) {
    const std::string dir = Fresh("bad-wavs");
    const std::pair<const char*, const char*> cases[] = {
        {R"({"sounds": {"a": {"layers": [{"wave": "organ"}]}}})", "sound 'a' / layers[0] / wave"},
        {R"({"sounds": {"a_b": {"layers": [{}]}, "a/b": {"layers": [{}]}}})",
         "two sounds would both be written to a_b.wav"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        const std::string recipes = dir + "/recipes.sounds.json";
        std::ofstream(recipes) << text;
        ProgramResult run = RunFerrisPark({"tool", "sounds", recipes, dir});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        // The recipe file lies in the output folder as well, so .json is the one extension
        // allowed.
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            EXPECT_EQ(entry.path().extension(), ".json") << entry.path();
    }
}
