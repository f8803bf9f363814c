/*
 * Drives the stage store through real files: values that outlive a restart, damage, files it may
 * not touch, killed and competing writers, a held lock and the size cap. Most tests prepare a file
 * or folder, open a store on it, and then compare its values, its exact notices and what is left
 * on disk. A second store opened on the same path shows what really reached the file, since the
 * first also answers from memory. Some tests fork, and there the order of signal, wait and
 * reopening matters.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>

#include "engine/app/FileLock.h"
#include "engine/app/PlayerPrefs.h"
#include "support/FileContents.h"
#include "support/TestTempDir.h"
#include "support/Unprivileged.h"

namespace {
// Gives each test a folder named after it, emptied but not created. Tests that place files there
// first create it themselves; the others leave that to the store's first write.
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
    // With a fallback the call gives a plain value; without one it gives an optional that is empty
    // for an unknown key.
    EXPECT_EQ(prefs.GetInt("Ingame", 1), 1);
}

TEST_F(PlayerPrefsTest, WrittenValuesSurviveARestart) {
    {
        // The inner scope ends this store before the next one opens, so the values can only come
        // from the file.
        engine::PlayerPrefs prefs(path);
        EXPECT_TRUE(prefs.SetInt("Ingame", 3));
        // The value stands first on its line and the key takes the rest, which is why a key may
        // hold blanks.
        EXPECT_TRUE(prefs.SetInt("key with blanks", -7));
    }
    engine::PlayerPrefs again(path);
    EXPECT_EQ(again.GetInt("Ingame"), 3);
    EXPECT_EQ(again.GetInt("key with blanks"), -7);
}

TEST_F(PlayerPrefsTest, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
    std::filesystem::create_directories(dir);
    // A number with letters attached is damage; it must not be read as 12.
    std::ofstream(path) << "ferris-park-prefs 1\n12x Ingame\n";
    engine::PlayerPrefs prefs(path);
    EXPECT_FALSE(prefs.GetInt("Ingame"));
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
    // Setting the damaged file aside frees the path, so the new store writes normally again.
    EXPECT_TRUE(prefs.SetInt("Ingame", 2));
    EXPECT_EQ(engine::PlayerPrefs(path).GetInt("Ingame"), 2);
}

TEST_F(PlayerPrefsTest, UnwritableLocationKeepsTheValueInMemory) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/file") << "x";
    engine::PlayerPrefs prefs(dir + "/file/prefs.txt");
    // The parent of the path is a regular file, so neither the folder nor the store can be
    // created, whichever user runs the test.
    EXPECT_FALSE(prefs.SetInt("Ingame", 4));
    EXPECT_EQ(prefs.GetInt("Ingame"), 4);
}

namespace {
// Writes the store over and over, alternating two values, and reports each finished write on
// `done`. Runs in a forked child until it is killed.
[[noreturn]] void WriteForever(const std::string& path, int done, int first, int second) {
    engine::PlayerPrefs prefs(path);
    for (uint64_t round = 0;; ++round) {
        // Only a write that succeeded is reported. The result of the pipe write is dropped on
        // purpose: the parent reads a single byte, and once the pipe is full further bytes may be
        // lost.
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
    // False after ten seconds without a byte, and also when the child died early: poll then
    // reports the closed pipe and read returns 0.
    return poll(&ready, 1, 10000) == 1 && read(done, &byte, 1) == 1;
}
}  // namespace

TEST_F(PlayerPrefsTest, KillDuringAWriteLeavesTheOldOrTheNewValueAndNoCorruptFile) {
    // Different lengths, so a file cut short or mixed from two writes cannot pass for either.
    const int first = 7, second = 1234567890;
    std::filesystem::create_directories(dir);
    {
        engine::PlayerPrefs seed(path);
        // This key is never written again, so finding 42 after each kill shows that rewriting
        // Ingame carries the other keys along whole.
        ASSERT_TRUE(seed.SetInt("a key that makes the file longer than one short line", 42));
        ASSERT_TRUE(seed.SetInt("Ingame", first));
    }
    // The fixed seed repeats the same delays on each run. Spread over 0 to 3 ms after the first
    // finished write, they let the kills fall at different points of a later write.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeEnds[2];
        // The child's end must not block: it writes a byte per round and nobody drains them, so a
        // full pipe would stop it and the kill would no longer fall into a store write.
        ASSERT_EQ(pipe2(pipeEnds, O_NONBLOCK), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            WriteForever(path, pipeEnds[1], first, second);
        }
        // While the parent held this end open, a child that died early would not show as end of
        // file and the wait would run its full ten seconds.
        close(pipeEnds[1]);
        // Clears O_NONBLOCK on the reading end only. Each end of a pipe has its own status flags,
        // so the child's end stays non-blocking.
        fcntl(pipeEnds[0], F_SETFL, 0);
        bool wrote = WaitForFirstWrite(pipeEnds[0]);
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Reaping the child makes sure that it is gone, and its hold on the lock with it, before
        // the store is opened below.
        waitpid(child, &status, 0);
        close(pipeEnds[0]);
        // Checked only after the kill and the wait, because an ASSERT returns at once and would
        // otherwise leave the child writing for ever.
        ASSERT_TRUE(wrote) << "the child never finished a write";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        engine::PlayerPrefs after(path);
        ASSERT_FALSE(std::filesystem::exists(path + ".corrupt"));
        // Opening the store cleared whatever the killed writer had left.
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            // The lock file may stay; any other name would be a temporary that opening the store
            // failed to clear.
            ASSERT_TRUE(name == "prefs.txt" || name == "prefs.txt.lock") << name << " left behind";
        }
        std::optional<int> value = after.GetInt("Ingame");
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
            // Gives the other process time to open its store as well, while both are still empty.
            usleep(20000);
            bool ok = true;
            for (int k = 0; k < KeysEach; ++k)
                ok = prefs.SetInt("writer " + std::to_string(c) + " key " + std::to_string(k), k) && ok;
            // Leaves without the exit handlers and buffered output that the child inherited from
            // the test program.
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // All 80 keys must be there. A writer that put back only what it knew itself would drop the
    // other's keys with each write.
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
    // After ".tmp" comes a dot here, while the three names above go on with a digit or a hyphen.
    // That is enough to keep this file.
    std::ofstream(dir + "/prefs.txt.tmp.notes") << "mine";
    engine::PlayerPrefs prefs(path);
    EXPECT_EQ(prefs.GetInt("Ingame"), 3);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.txt", "prefs.txt.lock", "prefs.txt.tmp.notes"}));
}

TEST_F(PlayerPrefsTest, EveryDamagedStoreIsKeptUnderANameOfItsOwn) {
    std::filesystem::create_directories(dir);
    const std::string damaged[] = {"first damage", "second damage", "third damage"};
    for (const std::string& text : damaged) {
        // Replaces the good store that the previous round wrote, so each round opens on fresh
        // damage while the earlier copies are still there.
        std::ofstream(path) << text;
        engine::PlayerPrefs prefs(path);
        EXPECT_FALSE(prefs.GetInt("Ingame"));
        EXPECT_FALSE(prefs.InMemoryOnly());
        EXPECT_TRUE(prefs.SetInt("Ingame", 2));
    }
    // The first copy takes the plain name and later ones count from 2. Comparing the contents
    // shows that no copy was overwritten by the next.
    EXPECT_EQ(FileContents(path + ".corrupt"), damaged[0]);
    EXPECT_EQ(FileContents(path + ".corrupt.2"), damaged[1]);
    EXPECT_EQ(FileContents(path + ".corrupt.3"), damaged[2]);
    EXPECT_EQ(engine::PlayerPrefs(path).GetInt("Ingame"), 2);
}

TEST_F(PlayerPrefsTest, ADamagedStoreIsSaidInOneLineNamingItsCopyAndKeepsItsReadableKeys) {
    // `damage` is the reason given in brackets in the notice, and `kept` holds the keys that must
    // survive it.
    struct Case {
        const char* what;
        std::string text;
        std::string damage;
        std::map<std::string, int> kept;
    };
    // Readable lines count wherever they stand: Volume follows the bad line, and Ingame 4 is kept
    // under a header that is refused. "1 SoundMu" has the form of a setting but lacks its newline,
    // so the key may be cut and is dropped. The foreign bytes are split into two literals because
    // the E would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"one bad line",
         "ferris-park-prefs 1\n3 Ingame\n12x SoundMuted\n1 Volume\n",
         "line 3: not a value and a key",
         {{"Ingame", 3}, {"Volume", 1}}},
        {"cut short", "ferris-park-prefs 1\n3 Ingame\n1 SoundMu", "line 3: cut short", {{"Ingame", 3}}},
        {"a foreign file",
         "\x7f"
         "ELF \xff\n",
         "line 1: not a stage store",
         {}},
        {"another version", "ferris-park-prefs 9\n4 Ingame\n", "line 1: not a stage store", {{"Ingame", 4}}},
        {"empty", "", "empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a fresh folder the copy from the case before would still hold the name
        // ".corrupt", and this one would get a numbered name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(path, std::ios::binary) << c.text;
        engine::PlayerPrefs prefs(path);
        EXPECT_FALSE(prefs.InMemoryOnly());
        const std::string kept =
            std::to_string(c.kept.size()) + (c.kept.size() == 1 ? " readable setting" : " readable settings");
        EXPECT_EQ(prefs.Notices(),
                  std::vector<std::string>{path + ": the stage store is damaged (" + c.damage +
                                           "); kept as " + path + ".corrupt, " + kept + " kept"});
        EXPECT_EQ(FileContents(path + ".corrupt"), c.text) << "the damaged file is kept as it was";
        for (const auto& [key, value] : c.kept) EXPECT_EQ(prefs.GetInt(key), value) << key;
        // Written back at once: the next launch finds them without a word.
        engine::PlayerPrefs next(path);
        EXPECT_EQ(next.Notices(), std::vector<std::string>{});
        for (const auto& [key, value] : c.kept) EXPECT_EQ(next.GetInt(key), value) << key;
    }
}

TEST_F(PlayerPrefsTest, AValueOutsideItsRangeGivesTheFallbackAndIsSaidOnce) {
    std::filesystem::create_directories(dir);
    std::ofstream(path) << "ferris-park-prefs 1\n999 Ingame\n-1 SoundMuted\n2 Stage\n";
    engine::PlayerPrefs prefs(path);
    // The arguments are key, fallback, lowest and highest. The stored 999 lies above 100, so 1
    // comes back. Asking again must give the same answer without a second notice, so two notices
    // in all are expected, one for each key out of range.
    EXPECT_EQ(prefs.GetInt("Ingame", 1, 1, 100), 1);
    EXPECT_EQ(prefs.GetInt("Ingame", 1, 1, 100), 1);
    EXPECT_EQ(prefs.GetInt("SoundMuted", 0, 0, 1), 0);
    EXPECT_EQ(prefs.GetInt("Stage", 1, 1, 100), 2);
    EXPECT_EQ(prefs.Notices(),
              (std::vector<std::string>{path + ": the stored Ingame 999 is outside [1, 100]; 1 is used",
                                        path + ": the stored SoundMuted -1 is outside [0, 1]; 0 is used"}));
}

TEST_F(PlayerPrefsTest, AStoreThatIsNotARegularFileIsLeftAloneAndThePlayGoesOnInMemory) {
    const std::string target = dir + "/elsewhere.txt";
    const std::string linked = "ferris-park-prefs 1\n4 Ingame\n";
    // Each name is also the wording expected in the notice. The functions run later, inside the
    // loop, once the folder has been emptied for their case.
    const std::pair<const char*, std::function<void()>> cases[] = {
        // A FIFO with no writer: reading it would wait for ever.
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a symbolic link",
         [&] {
             // The target is a valid store, so a reader that followed the link would find Ingame 4
             // and a writer would change this file. Both are checked below.
             std::ofstream(target) << linked;
             std::filesystem::create_symlink(target, path);
         }},
        {"a folder", [&] { std::filesystem::create_directories(path + "/inside"); }},
    };
    for (const auto& [kind, make] : cases) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        make();
        // symlink_status looks at the link itself; status would report the type of its target.
        const auto before = std::filesystem::symlink_status(path).type();
        engine::PlayerPrefs prefs(path);
        EXPECT_TRUE(prefs.InMemoryOnly());
        EXPECT_EQ(prefs.Notices(),
                  std::vector<std::string>{path + ": the stage store is " + kind +
                                           ", not a regular file; settings are kept for this session only"});
        EXPECT_FALSE(prefs.GetInt("Ingame"));
        // False because nothing reaches the disk, but the value must still be there for the rest
        // of the session.
        EXPECT_FALSE(prefs.SetInt("Ingame", 6));
        EXPECT_EQ(prefs.GetInt("Ingame"), 6);
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << "left as it was";
        EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
        if (std::filesystem::exists(target)) {
            EXPECT_EQ(FileContents(target), linked);
        }
    }
}

TEST_F(PlayerPrefsTest, AStoreThatCannotBeReadIsNeitherSetAsideNorReplaced) {
    std::filesystem::create_directories(dir);
    // Root is not held back by permission bits, so the body runs through RunUnprivileged and the
    // folder is first given to another user id. Without root the chown is expected to fail, and
    // the folder already belongs to the user running the test.
    ASSERT_EQ(chown(dir.c_str(), 65534, 65534), geteuid() == 0 ? 0 : -1);
    // The body returns an empty string when all went well, else the first thing that went wrong,
    // which the EXPECT_EQ at the end then shows.
    const std::string said = RunUnprivileged([&]() -> std::string {
        std::ofstream(path) << "ferris-park-prefs 1\n5 Ingame\n";
        if (chmod(path.c_str(), 0) != 0) return "no chmod";
        engine::PlayerPrefs prefs(path);
        if (prefs.SetInt("SoundMuted", 1)) return "wrote over a store it could not read";
        // Readable again only so that the test can look at the contents; the store was opened and
        // written to while the mode was 0.
        chmod(path.c_str(), 0600);
        if (FileContents(path) != "ferris-park-prefs 1\n5 Ingame\n") return "the store changed";
        if (std::filesystem::exists(path + ".corrupt")) return "set aside as damaged";
        const std::vector<std::string> expected{
            path +
            ": the stage store cannot be read (Permission denied); settings are kept for this session only"};
        if (prefs.Notices() != expected) return "said: " + ::testing::PrintToString(prefs.Notices());
        return prefs.GetInt("SoundMuted") == 1 ? "" : "the setting was lost";
    });
    EXPECT_EQ(said, "");
}

TEST_F(PlayerPrefsTest, ADamagedStoreInAReadOnlyFolderPlaysOnWithItsReadableKeys) {
    std::filesystem::create_directories(dir);
    ASSERT_EQ(chown(dir.c_str(), 65534, 65534), geteuid() == 0 ? 0 : -1);
    const std::string said = RunUnprivileged([&]() -> std::string {
        std::ofstream(path) << "ferris-park-prefs 1\n5 Ingame\nbroken\n";
        // The file can still be read in such a folder, but nothing in it can be renamed or
        // created, so the damaged store cannot be moved aside.
        if (chmod(dir.c_str(), 0500) != 0) return "no chmod";
        engine::PlayerPrefs prefs(path);
        // Opening the store was the step under test; with write permission back, the folder can be
        // emptied again by a later run.
        chmod(dir.c_str(), 0700);
        if (!prefs.InMemoryOnly()) return "expected the store in memory only";
        const std::vector<std::string> expected{
            path +
            ": the stage store is damaged (line 3: not a value and a key) and cannot be set aside "
            "(Permission denied); settings are kept for this session only"};
        if (prefs.Notices() != expected) return "said: " + ::testing::PrintToString(prefs.Notices());
        return prefs.GetInt("Ingame") == 5 ? "" : "the readable key was lost";
    });
    EXPECT_EQ(said, "");
}

TEST_F(PlayerPrefsTest, ALockHeldByAStoppedProcessDelaysTheStoreOnlyForTheTimeout) {
    std::filesystem::create_directories(dir);
    std::ofstream(path) << "ferris-park-prefs 1\n3 Ingame\n";
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        engine::FileLock lock(path + ".lock", std::chrono::milliseconds(0));
        // Stopped, not ended: the process still holds the lock but will not release it.
        raise(SIGSTOP);
        _exit(0);
    }
    int status = 0;
    // WUNTRACED makes waitpid return when the child stops. Without this wait the store could open
    // before the child had reached the lock.
    ASSERT_EQ(waitpid(holder, &status, WUNTRACED), holder);
    ASSERT_TRUE(WIFSTOPPED(status));
    const auto start = std::chrono::steady_clock::now();
    engine::PlayerPrefs prefs(path);
    EXPECT_EQ(prefs.GetInt("Ingame"), 3) << "read without the lock: the file is only ever replaced whole";
    EXPECT_FALSE(prefs.SetInt("SoundMuted", 1));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Opening and writing may each wait out the timeout once; the other two leave room for a slow
    // machine.
    EXPECT_LT(waited, 4 * engine::PlayerPrefs::LockTimeoutMilliseconds / 1000.0);
    // One notice only, although both the opening and the write met the held lock.
    EXPECT_EQ(prefs.Notices(),
              std::vector<std::string>{
                  path + ".lock: the stage store is held by another process; the setting is written later"});
    // SIGKILL also ends a stopped process, and its lock goes with it, so the next write can get
    // through.
    kill(holder, SIGKILL);
    waitpid(holder, &status, 0);
    ASSERT_TRUE(prefs.SetInt("Ingame", 4));
    engine::PlayerPrefs after(path);
    EXPECT_EQ(after.GetInt("SoundMuted"), 1) << "the delayed setting went with the next write";
    EXPECT_EQ(after.GetInt("Ingame"), 4);
}

TEST_F(PlayerPrefsTest, AStoreLargerThanItsCapIsSetAsideWithoutBeingRead) {
    // 100 MB and 1 TB. The second could not be loaded at all, so a reader that took in the file
    // before checking its size would fail here.
    for (const off_t size : {off_t{100} << 20, off_t{1} << 40}) {
        SCOPED_TRACE(size);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Sparse: nothing is on disk, and reading it whole would need its size in memory.
        std::ofstream(path) << "ferris-park-prefs 1\n3 Ingame\n";
        // Extends the file with zeros behind a valid start. The notice still expects 0 readable
        // settings, so not even the good Ingame line is taken.
        ASSERT_EQ(truncate(path.c_str(), size), 0);
        engine::PlayerPrefs prefs(path);
        EXPECT_EQ(prefs.Notices(),
                  std::vector<std::string>{
                      path + ": the stage store is damaged (larger than the 64 KB it may hold); kept as " +
                      path + ".corrupt, 0 readable settings kept"});
        EXPECT_EQ(std::filesystem::file_size(path + ".corrupt"), static_cast<uintmax_t>(size));
        EXPECT_TRUE(prefs.SetInt("Ingame", 2));
    }
}

TEST_F(PlayerPrefsTest, AWriteThatWouldGrowTheStorePastItsCapIsKeptInMemory) {
    std::filesystem::create_directories(dir);
    engine::PlayerPrefs prefs(path);
    // With a key this long each line takes a little over 1000 bytes, so about 65 of them fill the
    // 64 KB. The check for more than 30 below only rules out a store that gives up early.
    const std::string longKey(1000, 'k');
    int written = 0;
    while (prefs.SetInt(longKey + std::to_string(written), written)) ++written;
    EXPECT_GT(written, 30);
    EXPECT_LE(std::filesystem::file_size(path), engine::PlayerPrefs::MaxBytes);
    // `written` is now the number of the first refused key: it is missing from the file but still
    // answered from memory.
    EXPECT_EQ(prefs.GetInt(longKey + std::to_string(written)), written);
    EXPECT_EQ(prefs.Notices(),
              std::vector<std::string>{path + ": the stage store would grow past the 64 KB it may hold; new "
                                              "settings are kept for this session only"});
    EXPECT_EQ(engine::PlayerPrefs(path).Notices(), std::vector<std::string>{})
        << "what was written stays readable";
}

TEST_F(PlayerPrefsTest, AValueThatCouldNotBeWrittenIsWrittenWithTheNextOne) {
    std::filesystem::create_directories(dir);
    engine::PlayerPrefs prefs(path);
    ASSERT_TRUE(prefs.SetInt("first", 1));
    // The folder taken away, a file in its place, and the folder put back: the write in between fails.
    std::filesystem::remove_all(dir + "-away");
    std::filesystem::rename(dir, dir + "-away");
    std::ofstream(dir) << "in the way";
    // The store's folder is a plain file at this moment, so the write has nowhere to go.
    EXPECT_FALSE(prefs.SetInt("second", 2));
    EXPECT_EQ(prefs.GetInt("second"), 2);
    std::filesystem::remove(dir);
    std::filesystem::rename(dir + "-away", dir);
    // This write has to carry the waiting "second" along with its own key; the store opened next
    // sees only what is in the file.
    ASSERT_TRUE(prefs.SetInt("third", 3));
    engine::PlayerPrefs again(path);
    EXPECT_EQ(again.GetInt("first"), 1);
    EXPECT_EQ(again.GetInt("second"), 2);
    EXPECT_EQ(again.GetInt("third"), 3);
}
