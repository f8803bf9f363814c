#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/PlayerPrefs.h"
#include "support/TestTempDir.h"

namespace {
constexpr const char* Empty = "ferris-park-prefs 1\n";

struct MergeCase {
    const char* what;
    std::string base, mine, theirs;
    std::optional<std::string> merged;
};
}  // namespace

TEST(PlayerPrefsMerge, TwoWritersFromOneStoreKeepEachOthersChanges) {
    const std::string stage3 = std::string(Empty) + "3 Ingame\n";
    const MergeCase cases[] = {
        {"each sets a key of its own", Empty, std::string(Empty) + "1 SoundMuted\n", stage3,
         std::string(Empty) + "3 Ingame\n1 SoundMuted\n"},
        {"mine changed a key they kept", stage3, std::string(Empty) + "5 Ingame\n", stage3,
         std::string(Empty) + "5 Ingame\n"},
        {"they changed a key mine kept", stage3, stage3, std::string(Empty) + "4 Ingame\n",
         std::string(Empty) + "4 Ingame\n"},
        {"both changed one key: mine is the later write", stage3, std::string(Empty) + "5 Ingame\n",
         std::string(Empty) + "4 Ingame\n", std::string(Empty) + "5 Ingame\n"},
        {"no store before either wrote", "", std::string(Empty) + "1 SoundMuted\n", stage3,
         std::string(Empty) + "3 Ingame\n1 SoundMuted\n"},
        {"theirs is damaged", Empty, stage3, "garbage", std::nullopt},
        {"mine is cut short", Empty, std::string(Empty) + "3 Ingame", stage3, std::nullopt},
    };
    for (const MergeCase& c : cases)
        EXPECT_EQ(engine::PlayerPrefs::MergeTexts(c.base, c.mine, c.theirs), c.merged) << c.what;
}

TEST(PlayerPrefsMerge, RereadSeesWhatAnotherWriterStored) {
    const std::string dir = TestTempDir() + "/prefs-reread";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::PlayerPrefs mine(dir + "/prefs.txt");
    std::ofstream(dir + "/prefs.txt") << Empty << "3 Ingame\n";
    EXPECT_FALSE(mine.GetInt("Ingame"));
    mine.Reread();
    EXPECT_EQ(mine.GetInt("Ingame"), 3);
}
