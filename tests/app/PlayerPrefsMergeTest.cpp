/*
 * Checks how changes by two writers of one store are brought together. A table of texts goes
 * through MergeTexts first; then live stores have their file changed behind their back and must
 * pick that up in Reread. Store texts are written out in full, a header line and then one "value
 * key" line per key, so the order of the lines is compared too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/PlayerPrefs.h"
#include "support/TestTempDir.h"

namespace {
constexpr const char* Empty = "ferris-park-prefs 1\n";

// A store of about `kilobytes` KB, of keys that start with `letter`.
std::string Many(char letter, int kilobytes) {
    std::string text = Empty;
    // The number makes each key distinct and the letter keeps two stores from sharing one, so a
    // merge has to hold the lines of both. The text may overshoot by part of a line.
    for (int key = 0; text.size() < static_cast<size_t>(kilobytes) * 1024; ++key)
        text += "1 " + std::string(100, letter) + std::to_string(key) + "\n";
    return text;
}

struct MergeCase {
    const char* what;
    std::string base, mine, theirs;
    // No value means the merge must refuse rather than return a partial text.
    std::optional<std::string> merged;
};
}  // namespace

TEST(PlayerPrefsMerge, TwoWritersFromOneStoreKeepEachOthersChanges) {
    const std::string stage3 = std::string(Empty) + "3 Ingame\n";
    // A key counts as changed when it differs from the base. With 3 in the base and in theirs,
    // mine's 5 wins; with 3 in the base and in mine, their 4 does. A last line without its newline
    // is damage, and two stores of 40 KB pass alone but not as 80 KB.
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
        {"the base is damaged", "garbage", stage3, stage3, std::nullopt},
        {"theirs is larger than a store may hold", Empty, stage3, Many('t', 70), std::nullopt},
        {"both within the cap, merged past it", Empty, Many('m', 40), Many('t', 40), std::nullopt},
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
    // The store was opened before the file existed and answers from memory, so the new file shows
    // only after Reread.
    EXPECT_FALSE(mine.GetInt("Ingame"));
    mine.Reread();
    EXPECT_EQ(mine.GetInt("Ingame"), 3);
}

TEST(PlayerPrefsMerge, RereadKeepsWhatCouldNotBeWrittenYetAndSetsADamagedStoreAside) {
    const std::string dir = TestTempDir() + "/prefs-reread-unsaved";
    const std::string path = dir + "/prefs.txt";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::PlayerPrefs mine(path);
    ASSERT_TRUE(mine.SetInt("SoundMuted", 1));
    // A file in the folder's place for one write: that value waits in memory for the next write.
    std::filesystem::remove_all(dir + "-away");
    std::filesystem::rename(dir, dir + "-away");
    std::ofstream(dir) << "in the way";
    EXPECT_FALSE(mine.SetInt("Ingame", 5));
    std::filesystem::remove(dir);
    std::filesystem::rename(dir + "-away", dir);
    // A second store writes while `mine` still holds an unwritten Ingame, so Reread has to combine
    // the file with what is pending.
    ASSERT_TRUE(engine::PlayerPrefs(path).SetInt("Other", 7));
    mine.Reread();
    EXPECT_EQ(mine.GetInt("Other"), 7);
    EXPECT_EQ(mine.GetInt("Ingame"), 5) << "a value set here and not yet written";
    EXPECT_EQ(mine.GetInt("SoundMuted"), 1);

    // The stored 2 is readable and is the one setting counted as kept, yet the pending 5 must
    // still win over it.
    std::ofstream(path) << Empty << "2 Ingame\nnot a line\n";
    mine.Reread();
    EXPECT_EQ(mine.GetInt("Other"), std::nullopt) << "the damaged store's keys are what it holds";
    EXPECT_EQ(mine.GetInt("Ingame"), 5);
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
    ASSERT_EQ(mine.Notices().size(), 2u);
    EXPECT_EQ(mine.Notices().back(),
              path + ": the stage store is damaged (line 3: not a value and a key); kept as " + path +
                  ".corrupt, 1 readable setting kept");
}
