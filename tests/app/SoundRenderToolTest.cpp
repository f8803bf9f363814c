/*
 * Checks the tool that renders sound recipes into WAV files, mostly by running the program and
 * partly by calling WriteSoundFiles directly. Good recipes must give well-formed mono files; bad
 * ones must end in exit code 2, one line of error and no new file. The last test passes in a write
 * function that fails partway, to show that the outputs are replaced together or not at all. The
 * tests work in freshly emptied folders, because several of them compare the complete folder
 * listing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "SoundRenderTool.h"
#include "engine/audio/SoundRecipeReader.h"
#include "support/RunProgram.h"
#include "support/TestTempDir.h"

namespace {
// Emptying the folder first keeps files of an earlier run out of the listings and existence
// checks.
std::string Fresh(const std::string& name) {
    const std::string dir = TestTempDir() + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A file that cannot be opened reads as an empty string, so a missing output fails the caller's
// check on size or content.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename());
    // A directory iterator promises no order, so the names are sorted to make two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Reads a little-endian number by starting at its highest byte: 44 AC 00 00 gives 0x0000AC44,
// which is 44100. The cast to unsigned char matters for bytes such as AC, which a signed char
// would extend to a negative value and so spoil the upper bits. The caller ensures that the bytes
// exist and that size is at most 4.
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
        // The header takes 44 bytes. This has to be an ASSERT, since the reads below index into
        // the header without a bounds check.
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Little(wav, 22, 2), 1u);  // mono
        EXPECT_EQ(Little(wav, 24, 4), 44100u);
        EXPECT_EQ(Little(wav, 34, 2), 16u);
        // The data chunk's length must match what follows the header, or players would cut the
        // sound or read past its end.
        EXPECT_EQ(Little(wav, 40, 4), wav.size() - 44);
        EXPECT_NE(run.out.find(dir + "/" + name + ".wav: "), std::string::npos);
    }
    // Eight seconds of 44100 samples at two bytes each make 705,600 bytes.
    EXPECT_EQ(Little(Read(dir + "/music.wav"), 40, 4), 8u * 44100 * 2);  // the loop's eight seconds
}

TEST(SoundRenderTool, BadRecipesAreOneLineAndNothingIsWritten) {
    const std::string dir = Fresh("bad-wavs");
    // The second case has two distinct names that meet in one file name, because the slash in a/b
    // is written as an underscore.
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
        // The recipes file lies in the output folder too, so .json is the one extension allowed to
        // remain.
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            EXPECT_EQ(entry.path().extension(), ".json") << entry.path();
    }
}

TEST(SoundRenderTool, AnOutputThatIsTheRecipesFileIsRefusedAndTheFileKept) {
    const std::string dir = Fresh("self");
    // The recipe's sound is called coin and the output folder is the recipes file's own, so the
    // output path is the input itself.
    const std::string recipes = dir + "/coin.wav";
    const std::string text = R"({"sounds": {"coin": {"layers": [{}]}}})";
    std::ofstream(recipes) << text;
    ProgramResult run = RunFerrisPark({"tool", "sounds", recipes, dir});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(recipes + " is the recipes file; refusing to overwrite it"), std::string::npos)
        << run.err;
    EXPECT_EQ(Read(recipes), text);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"coin.wav"});
}

TEST(SoundRenderTool, ASoundBeyondTheLimitsStopsTheToolAndTheGameWithOneLine) {
    const std::string dir = Fresh("too-long");
    std::string notes;
    // Sixty notes spaced 60 s apart put the start of the last at 59 * 60 = 3540 s; the remaining
    // 0.16 s of the expected message is that note's own sound.
    for (int i = 0; i < 60; ++i) notes += "C4 ";
    const std::string text =
        R"({"sounds": {"coin": {"layers": [{"notes": ")" + notes + R"(", "step": 60}]}}})";
    std::ofstream(dir + "/long.sounds.json") << text;
    ProgramResult tool = RunFerrisPark({"tool", "sounds", dir + "/long.sounds.json", dir});
    EXPECT_EQ(tool.exitCode, 2);
    EXPECT_NE(tool.err.find("sound 'coin': lasts 3540.16 s; a sound lasts at most 120 s"), std::string::npos)
        << tool.err;
    EXPECT_EQ(std::count(tool.err.begin(), tool.err.end(), '\n'), 1);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"long.sounds.json"});

    // The game reads the same file as it loads its scene.
    const std::string assets = dir + "/assets";
    // The game needs a full set of assets to get as far as its sounds, so the whole folder is
    // copied and just the recipes are replaced, leaving the shipped ones alone.
    std::filesystem::copy(FERRIS_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
    std::ofstream(assets + "/Audio/Sounds.sounds.json") << text;
    ProgramResult game = RunFerrisPark({"--headless", "--seconds", "1"}, {{"FERRIS_PARK_ASSETS", assets}});
    EXPECT_EQ(game.exitCode, 2);
    EXPECT_NE(game.err.find("lasts 3540.16 s"), std::string::npos) << game.err;
    EXPECT_EQ(std::count(game.err.begin(), game.err.end(), '\n'), 1);
}

namespace {
// The disk fills up while the third file is written.
ssize_t FullAtTheThirdFile(int fd, const void* data, size_t size) {
    // The count is of calls, so the third call is the third file as long as a file goes out in a
    // single write. It returns to zero on failure, so a later use starts afresh.
    static int files = 0;
    if (++files == 3) {
        files = 0;
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, size);
}
}  // namespace

TEST(SoundRenderTool, AFullDiskLeavesEveryOldWavAsItWas) {
    const std::string dir = Fresh("full-disk");
    const auto recipes = engine::SoundRecipeReader::ReadFile(FERRIS_ASSET_DIR "/Audio/Sounds.sounds.json");
    // With at least four recipes the failure at the third falls in the middle: two files are
    // already written and at least one is still to come.
    ASSERT_GE(recipes.size(), 4u);
    for (const engine::SoundRecipe& recipe : recipes)
        std::ofstream(dir + "/" + recipe.name + ".wav") << "old";
    const std::vector<std::string> before = Names(dir);

    const auto failed = WriteSoundFiles(recipes, "recipes.sounds.json", dir, FullAtTheThirdFile);
    EXPECT_NE(failed.Error().find("No space left on device"), std::string::npos) << failed.Error();
    EXPECT_EQ(Names(dir), before) << "no temporary is left";
    for (const engine::SoundRecipe& recipe : recipes)
        EXPECT_EQ(Read(dir + "/" + recipe.name + ".wav"), "old");

    // Without the failing function the same call must succeed, which shows that the failed attempt
    // left nothing in the way.
    const auto written = WriteSoundFiles(recipes, "recipes.sounds.json", dir);
    ASSERT_TRUE(written) << written.Error();
    EXPECT_EQ(written->size(), recipes.size());
    for (const engine::SoundRecipe& recipe : recipes)
        EXPECT_EQ(Read(dir + "/" + recipe.name + ".wav").substr(0, 4), "RIFF");
}
