#include "support/TestTempDir.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/PlayerPrefs.h"

namespace {
class PlayerPrefsTest : public testing::Test {
protected:
    PlayerPrefsTest() {
        dir = TestTempDir() + "/prefs-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        path = dir + "/prefs.txt";
    }
    std::string dir, path;
};
}  // namespace

TEST_F(PlayerPrefsTest, FreshStoreIsEmpty) {
    engine::PlayerPrefs prefs(path);
    EXPECT_FALSE(prefs.GetInt("Ingame"));
    EXPECT_EQ(prefs.GetInt("Ingame", 1), 1);
}

TEST_F(PlayerPrefsTest, WrittenValuesSurviveARestart) {
    {
        engine::PlayerPrefs prefs(path);
        EXPECT_TRUE(prefs.SetInt("Ingame", 3));
        EXPECT_TRUE(prefs.SetInt("key with blanks", -7));
    }
    engine::PlayerPrefs again(path);
    EXPECT_EQ(again.GetInt("Ingame"), 3);
    EXPECT_EQ(again.GetInt("key with blanks"), -7);
}

TEST_F(PlayerPrefsTest, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
    std::filesystem::create_directories(dir);
    std::ofstream(path) << "ferris-park-prefs 1\n12x Ingame\n";
    engine::PlayerPrefs prefs(path);
    EXPECT_FALSE(prefs.GetInt("Ingame"));
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
    EXPECT_TRUE(prefs.SetInt("Ingame", 2));
    EXPECT_EQ(engine::PlayerPrefs(path).GetInt("Ingame"), 2);
}

TEST_F(PlayerPrefsTest, UnwritableLocationKeepsTheValueInMemory) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/file") << "x";
    engine::PlayerPrefs prefs(dir + "/file/prefs.txt");
    EXPECT_FALSE(prefs.SetInt("Ingame", 4));
    EXPECT_EQ(prefs.GetInt("Ingame"), 4);
}
