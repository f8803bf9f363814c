/*
 * Checks how the integer store behaves across restarts, kills, rival writers, damaged files, odd
 * file types and failed writes. Each test opens PlayerPrefs on a path in its own folder, and most
 * open a second store on that path afterwards, since only a new object shows what reached the
 * disk. SetInt's result says whether the value was written, while GetInt also returns one held
 * only in memory. Two tests fork children that write the file; the parent waits for them to end
 * before it reads the store.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/app/PlayerPrefs.h"
#include "support/FileContents.h"
#include "support/TestTempDir.h"

namespace {
// The folder is named after the running test, so tests do not meet each other's files. The
// constructor removes it but does not create it: a test that puts files there itself has to create
// it first.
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
    // Without a default a missing key gives an empty result; with one it gives the default.
    EXPECT_EQ(prefs.GetInt("Ingame", 1), 1);
}

TEST_F(PlayerPrefsTest, WrittenValuesSurviveARestart) {
    {
        engine::PlayerPrefs prefs(path);
        // The folder does not exist at this point, so a successful write also shows that the store
        // creates it.
        EXPECT_TRUE(prefs.SetInt("Ingame", 3));
        // An entry is the value, a blank and then the key, as in "3 Ingame", so a key may contain
        // blanks and still be read back whole.
        EXPECT_TRUE(prefs.SetInt("key with blanks", -7));
    }
    engine::PlayerPrefs again(path);
    EXPECT_EQ(again.GetInt("Ingame"), 3);
    EXPECT_EQ(again.GetInt("key with blanks"), -7);
}

TEST_F(PlayerPrefsTest, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
    std::filesystem::create_directories(dir);
    // The header is right and only the number is bad. "12x" must not be read as 12: the whole file
    // counts as corrupt.
    std::ofstream(path) << "ferris-park-prefs 1\n12x Ingame\n";
    engine::PlayerPrefs prefs(path);
    EXPECT_FALSE(prefs.GetInt("Ingame"));
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
    EXPECT_TRUE(prefs.SetInt("Ingame", 2));
    // Writing must work again at the old path once the damaged file has been moved out of the way.
    EXPECT_EQ(engine::PlayerPrefs(path).GetInt("Ingame"), 2);
}

TEST_F(PlayerPrefsTest, UnwritableLocationKeepsTheValueInMemory) {
    std::filesystem::create_directories(dir);
    // A regular file where a folder is needed makes the path unusable even for root, whom
    // permission bits would not stop.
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
        // Even rounds write `first`, odd ones `second`. The byte goes out only after a write that
        // succeeded. The pipe does not block, so once it is full further bytes are dropped and the
        // writing goes on.
        if (prefs.SetInt("Ingame", round % 2 ? second : first)) {
            char byte = 1;
            (void)!write(done, &byte, 1);
        }
    }
}

// Waits, at most a generous while, for the child's first finished write.
bool WaitForFirstWrite(int done) {
    // Waits up to ten seconds. If the child dies early the pipe reports its end: poll returns at
    // once, read gives 0 bytes, and the result is false.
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
        // The long key is never written again, so its 42 has to survive all the rewrites and kills
        // that follow.
        engine::PlayerPrefs seed(path);
        ASSERT_TRUE(seed.SetInt("a key that makes the file longer than one short line", 42));
        ASSERT_TRUE(seed.SetInt("Ingame", first));
    }
    // A fixed seed gives the same series of delays in each run. Up to three milliseconds spreads
    // the kills over different moments of a write.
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
        // While the parent held a write end itself, it would never see the pipe end if the child
        // died.
        close(pipeEnds[1]);
        // Makes the parent's read end blocking again. The child's write end is a separate open
        // file and stays non-blocking.
        fcntl(pipeEnds[0], F_SETFL, 0);
        // Without this wait the kill could hit a child that has not yet opened the store, and the
        // round would prove nothing.
        bool wrote = WaitForFirstWrite(pipeEnds[0]);
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeEnds[0]);
        // Checked only after the child has been killed and reaped, so a failing round does not
        // leave a writer running.
        ASSERT_TRUE(wrote) << "the child never finished a write";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        engine::PlayerPrefs after(path);
        ASSERT_FALSE(std::filesystem::exists(path + ".corrupt"));
        // Opening the store cleared whatever the killed writer had left.
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            // The lock file is expected to stay; a leftover temporary fails the test.
            ASSERT_TRUE(name == "prefs.txt" || name == "prefs.txt.lock") << name << " left behind";
        }
        std::optional<int> value = after.GetInt("Ingame");
        // Which of the two it is depends on the moment of the kill, so both are accepted. A mixed
        // or shortened number is not.
        ASSERT_TRUE(value == first || value == second) << (value ? std::to_string(*value) : "no value");
        ASSERT_EQ(after.GetInt("a key that makes the file longer than one short line"), 42);
    }
}

TEST_F(PlayerPrefsTest, TwoProcessesWritingTheStoreKeepEachOthersKeys) {
    std::filesystem::create_directories(dir);
    constexpr int KeysEach = 40;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // Each opened before the other writes anything, so neither starts out knowing the
            // other's keys.
            engine::PlayerPrefs prefs(path);
            // Gives the other child 20 milliseconds to open its store as well, before either one
            // writes.
            usleep(20000);
            // In the loop SetInt stands before `&& ok`, so the remaining keys are still written
            // after one has failed.
            bool ok = true;
            for (int k = 0; k < KeysEach; ++k)
                ok = prefs.SetInt("writer " + std::to_string(c) + " key " + std::to_string(k), k) && ok;
            // Leaves without running exit handlers or flushing buffers copied from the parent, so
            // the child does not carry on as a second test program.
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // All 80 keys must be there. A writer that saved only the keys it knew itself would have wiped
    // out the other's.
    engine::PlayerPrefs after(path);
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < KeysEach; ++k)
            EXPECT_EQ(after.GetInt("writer " + std::to_string(c) + " key " + std::to_string(k)), k)
                << "writer " << c << " key " << k;
}

TEST_F(PlayerPrefsTest, TemporariesOfDeadWritersAreRemovedWhenTheStoreOpens) {
    std::filesystem::create_directories(dir);
    std::ofstream(path) << "ferris-park-prefs 1\n3 Ingame\n";
    // Names of earlier writers that were killed mid-write, and a file of the user's that only looks alike.
    for (const char* name : {"prefs.txt.tmp4242", "prefs.txt.tmp-4242-0", "prefs.txt.tmp-17-l3"})
        std::ofstream(dir + "/" + name) << "ferris-park-prefs 1\n3 Ing";
    // Begins like a temporary's name but has ".notes" where the others have a number or a dash.
    // Cleaning up by the prefix alone would delete it.
    std::ofstream(dir + "/prefs.txt.tmp.notes") << "mine";
    engine::PlayerPrefs prefs(path);
    EXPECT_EQ(prefs.GetInt("Ingame"), 3);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.txt", "prefs.txt.lock", "prefs.txt.tmp.notes"}));
}

TEST_F(PlayerPrefsTest, EveryDamagedStoreIsKeptUnderANameOfItsOwn) {
    std::filesystem::create_directories(dir);
    const std::string damaged[] = {"first damage", "second damage", "third damage"};
    for (const std::string& text : damaged) {
        // From the second round on, this overwrites the good store that the previous round's
        // SetInt left, so each round opens a freshly damaged file.
        std::ofstream(path) << text;
        engine::PlayerPrefs prefs(path);
        EXPECT_FALSE(prefs.GetInt("Ingame"));
        // Damage is dealt with by setting the file aside, so it does not count as a failure to
        // open.
        EXPECT_EQ(prefs.OpenError(), "");
        EXPECT_TRUE(prefs.SetInt("Ingame", 2));
    }
    // The first damaged file gets the plain suffix and later ones count from 2, so none replaces
    // an earlier one.
    EXPECT_EQ(FileContents(path + ".corrupt"), damaged[0]);
    EXPECT_EQ(FileContents(path + ".corrupt.2"), damaged[1]);
    EXPECT_EQ(FileContents(path + ".corrupt.3"), damaged[2]);
    EXPECT_EQ(engine::PlayerPrefs(path).GetInt("Ingame"), 2);
}

TEST_F(PlayerPrefsTest, AStoreThatIsNotARegularFileIsLeftAloneAndReported) {
    std::filesystem::create_directories(dir);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    {
        // A FIFO with no writer: reading it would wait for ever.
        engine::PlayerPrefs prefs(path);
        EXPECT_EQ(prefs.OpenError(), path + ": the stage store is a FIFO, not a regular file");
        EXPECT_FALSE(prefs.SetInt("Ingame", 5));
        // The store still answers from memory, although nothing was written to the FIFO.
        EXPECT_EQ(prefs.GetInt("Ingame"), 5);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(path));
    std::filesystem::remove(path);
    const std::string target = dir + "/elsewhere.txt";
    // The link's target is a valid store, so what gets refused is the link and not its content.
    std::ofstream(target) << "ferris-park-prefs 1\n4 Ingame\n";
    std::filesystem::create_symlink(target, path);
    engine::PlayerPrefs linked(path);
    EXPECT_EQ(linked.OpenError(), path + ": the stage store is a symbolic link, not a regular file");
    EXPECT_FALSE(linked.SetInt("Ingame", 6));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    // The failed SetInt of 6 must not have gone through the link: the target still holds 4.
    EXPECT_EQ(FileContents(target), "ferris-park-prefs 1\n4 Ingame\n");
}

TEST_F(PlayerPrefsTest, AValueThatCouldNotBeWrittenIsWrittenWithTheNextOne) {
    std::filesystem::create_directories(dir);
    engine::PlayerPrefs prefs(path);
    ASSERT_TRUE(prefs.SetInt("first", 1));
    // The folder taken away, a file in its place, and the folder put back: the write in between fails.
    std::filesystem::remove_all(dir + "-away");
    // The file itself stays intact under the other name; only the path the store knows stops
    // working.
    std::filesystem::rename(dir, dir + "-away");
    std::ofstream(dir) << "in the way";
    EXPECT_FALSE(prefs.SetInt("second", 2));
    EXPECT_EQ(prefs.GetInt("second"), 2);
    std::filesystem::remove(dir);
    std::filesystem::rename(dir + "-away", dir);
    // This write must carry "second" along, which so far exists only in memory. The store opened
    // next reads the file alone and has to find all three keys.
    ASSERT_TRUE(prefs.SetInt("third", 3));
    engine::PlayerPrefs again(path);
    EXPECT_EQ(again.GetInt("first"), 1);
    EXPECT_EQ(again.GetInt("second"), 2);
    EXPECT_EQ(again.GetInt("third"), 3);
}
