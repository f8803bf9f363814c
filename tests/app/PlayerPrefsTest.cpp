#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/app/PlayerPrefs.h"
#include "support/TestTempDir.h"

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

namespace {
// Writes the store over and over, alternating two values, and reports each finished write on
// `done`. Runs in a forked child until it is killed.
[[noreturn]] void WriteForever(const std::string& path, int done, int first, int second) {
    engine::PlayerPrefs prefs(path);
    for (uint64_t round = 0;; ++round) {
        if (prefs.SetInt("Ingame", round % 2 ? second : first)) {
            char byte = 1;
            (void)!write(done, &byte, 1);
        }
    }
}

// Waits, at most a generous while, for the child's first finished write.
bool WaitForFirstWrite(int done) {
    pollfd ready{done, POLLIN, 0};
    char byte = 0;
    return poll(&ready, 1, 10000) == 1 && read(done, &byte, 1) == 1;
}
}  // namespace

TEST_F(PlayerPrefsTest, KillDuringAWriteLeavesTheOldOrTheNewValueAndNoCorruptFile) {
    // Different lengths, so a file cut short or mixed from two writes cannot pass for either.
    const int first = 7, second = 1234567890;
    std::filesystem::create_directories(dir);
    {
        engine::PlayerPrefs seed(path);
        ASSERT_TRUE(seed.SetInt("a key that makes the file longer than one short line", 42));
        ASSERT_TRUE(seed.SetInt("Ingame", first));
    }
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeEnds[2];
        ASSERT_EQ(pipe2(pipeEnds, O_NONBLOCK), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            WriteForever(path, pipeEnds[1], first, second);
        }
        close(pipeEnds[1]);
        fcntl(pipeEnds[0], F_SETFL, 0);
        bool wrote = WaitForFirstWrite(pipeEnds[0]);
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeEnds[0]);
        ASSERT_TRUE(wrote) << "the child never finished a write";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        engine::PlayerPrefs after(path);
        ASSERT_FALSE(std::filesystem::exists(path + ".corrupt"));
        std::optional<int> value = after.GetInt("Ingame");
        ASSERT_TRUE(value == first || value == second) << (value ? std::to_string(*value) : "no value");
        ASSERT_EQ(after.GetInt("a key that makes the file longer than one short line"), 42);
    }
}
