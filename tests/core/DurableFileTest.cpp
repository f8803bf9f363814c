/*
 * Checks, on files in a folder of its own, that new contents replace a file whole or not at all.
 * WriteFileDurably does this in one call, DurableFile splits it into Open, Write, Complete and
 * Commit, and CreateFileBeside with PublishFile serves a file that another program fills. Until it
 * is published the data sits in a temporary beside the target, so the tests compare the folder's
 * listing as well as the contents. A failing disk is played by a write function passed in by the
 * test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/DurableFile.h"
#include "engine/core/RegularFile.h"
#include "support/TestTempDir.h"

namespace {
namespace fs = std::filesystem;

class DurableFileTest : public testing::Test {
protected:
    DurableFileTest() {
        // A folder for each test by its name. It is emptied first because the tests compare the
        // full listing, and files from an earlier run would spoil that.
        dir = TestTempDir() + "/durable-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    std::string Put(const std::string& name, const std::string& text) const {
        std::string path = dir + "/" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller uses the path.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Gives an empty string for a missing file as well, so whether a file exists is checked
    // separately.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Every name in the folder, so a temporary left behind shows.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
};

// Fails the way write(2) does, with -1 and the reason in errno, from which the "No space left on
// device" of the messages comes.
ssize_t DiskFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

// Takes half of what it is given, then the disk is full: a short write first, as a real disk gives.
ssize_t FillsUpHalfway(int fd, const void* data, size_t size) {
    // Remembers between calls that the short write has happened. Given 1000 bytes, the first call
    // writes 500; the call for the rest fails and clears the flag, so the next file starts afresh.
    // A size below 2 fails at once, since half of it would be no bytes at all.
    static bool wrote = false;
    if (wrote || size < 2) {
        wrote = false;
        errno = ENOSPC;
        return -1;
    }
    wrote = true;
    return ::write(fd, data, size / 2);
}

TEST_F(DurableFileTest, ReplacesTheFileWholeAndNeverRewritesItInPlace) {
    const std::string path = Put("report.json", "old");
    // A second name for the old file: a rewrite in place would change it too.
    fs::create_hard_link(path, dir + "/old-link");
    // An empty error text means success, here and in the tests below.
    ASSERT_EQ(engine::WriteFileDurably(path, "new contents").Error(), "");
    EXPECT_EQ(Contents(path), "new contents");
    EXPECT_EQ(Contents(dir + "/old-link"), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"old-link", "report.json"}));
}

TEST_F(DurableFileTest, AFullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    const std::string path = Put("bake.navmesh", "the old bake");
    // The first fails before any byte is written, the second with half the data already in the
    // temporary; both must end the same way.
    for (auto write : {DiskFull, FillsUpHalfway}) {
        EXPECT_EQ(engine::WriteFileDurably(path, std::string(1000, 'x'), write).Error(),
                  path + ": cannot be written (No space left on device)");
        EXPECT_EQ(Contents(path), "the old bake");
        EXPECT_EQ(Names(), std::vector<std::string>{"bake.navmesh"});
    }
    const std::string fresh = dir + "/fresh.png";
    EXPECT_NE(engine::WriteFileDurably(fresh, "png", DiskFull).Error(), "");
    EXPECT_FALSE(fs::exists(fresh)) << "no empty file for a failed first write";
}

TEST_F(DurableFileTest, AFileThatIsNeverCommittedLeavesNothing) {
    const std::string path = dir + "/trace.jsonl";
    const std::string kept = Put("kept.jsonl", "earlier trace");
    {
        // The block ends without a Commit, so the destructors alone have to clear up, for a new
        // path and for one that already has a file.
        engine::DurableFile file, other;
        ASSERT_EQ(file.Open(path).Error(), "");
        ASSERT_EQ(other.Open(kept).Error(), "");
        EXPECT_TRUE(file.Write("{\"event\":\"start\"}\n"));
        EXPECT_TRUE(other.Write("half a tra"));
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"kept.jsonl"});
    EXPECT_EQ(Contents(kept), "earlier trace");
}

TEST_F(DurableFileTest, ACompletedFileReplacesNothingUntilCommittedAndGoesIfAbandoned) {
    const std::string first = Put("a.wav", "old a"), second = Put("b.wav", "old b");
    {
        engine::DurableFile a, b;
        ASSERT_EQ(a.Open(first).Error(), "");
        ASSERT_EQ(b.Open(second).Error(), "");
        a.Write("new a");
        b.Write("new b");
        EXPECT_EQ(a.Complete().Error(), "");
        EXPECT_EQ(b.Complete().Error(), "");
        EXPECT_EQ(Contents(first), "old a") << "complete, synced, and still under a name of its own";
        // Completing finishes the data under the temporary name; only the commit puts it in the
        // target's place. Several files can thus all be completed before the first one is
        // replaced.
        EXPECT_EQ(a.Commit().Error(), "");
        EXPECT_EQ(Contents(first), "new a");
    }  // b was never committed
    EXPECT_EQ(Contents(second), "old b");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.wav", "b.wav"}));
    engine::DurableFile full;
    ASSERT_EQ(full.Open(second, DiskFull).Error(), "");
    // The result is not looked at here: a failed write is also reported by Complete, with the path
    // and the reason.
    full.Write("x");
    EXPECT_EQ(full.Complete().Error(), second + ": cannot be written (No space left on device)");
    // `full` still exists at this point, so the failed Complete must have removed the temporary
    // itself and not left that to the destructor.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.wav", "b.wav"}));
}

TEST_F(DurableFileTest, OnlyRegularFilesAreReplacedAndTheOthersAreLeftAsTheyWere) {
    const std::string target = Put("target.txt", "the link's target");
    const std::string link = dir + "/link.txt";
    fs::create_symlink(target, link);
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {link, link + ": cannot be written: a symbolic link, not a regular file"},
        {fifo, fifo + ": cannot be written: a FIFO, not a regular file"},
        {dir, dir + ": cannot be written: a folder, not a regular file"},
        {"/dev/full", "/dev/full: cannot be written: a device, not a regular file"},
        {"/dev/null", "/dev/null: cannot be written: a device, not a regular file"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(engine::CheckWritableFile(path).Error(), expected);
        // The refusal has to come before any open for writing, because opening a FIFO that has no
        // reader would block.
        EXPECT_EQ(engine::WriteFileDurably(path, "x").Error(), expected);
    }
    // Renaming a new file over any of these paths would have left a regular file there, so their
    // kinds are checked again afterwards.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(target), "the link's target");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(DurableFileTest, TheWritabilityCheckCreatesAndRemovesNothing) {
    // The user's own file of the name an older check used as its probe.
    const std::string probe = Put("report.json.tmp", "mine");
    EXPECT_EQ(engine::CheckWritableFile(dir + "/report.json").Error(), "");
    EXPECT_EQ(Names(), std::vector<std::string>{"report.json.tmp"});
    EXPECT_EQ(Contents(probe), "mine");
    EXPECT_EQ(engine::CheckWritableFile(dir + "/missing/report.json").Error(),
              dir + "/missing/report.json: cannot be written (No such file or directory)");
    // Here a regular file stands where a folder should be, which the system reports differently
    // from a missing folder.
    EXPECT_EQ(engine::CheckWritableFile(probe + "/report.json").Error(),
              probe + "/report.json: cannot be written (Not a directory)");
    EXPECT_EQ(Names(), std::vector<std::string>{"report.json.tmp"});
}

TEST_F(DurableFileTest, AReplacedFileKeepsItsPermissions) {
    const std::string path = Put("scene.json", "{}");
    // Not the mode a new file usually gets, so finding it again shows that it was carried over to
    // the replacement.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(engine::WriteFileDurably(path, "{\"objects\": []}").Error(), "");
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask drops the bits of the file type, which st_mode holds as well.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(DurableFileTest, AFileMadeByAnotherProgramIsPublishedWholeOrRemoved) {
    const std::string path = Put("clip.mp4", "old clip");
    const engine::Result<std::string> created = engine::CreateFileBeside(path, ".mp4");
    ASSERT_TRUE(created) << created.Error();
    const std::string temporary = *created;
    // The same folder also means the same file system, without which a rename cannot move the file
    // into place.
    EXPECT_EQ(fs::path(temporary).parent_path(), fs::path(path).parent_path());
    EXPECT_EQ(fs::path(temporary).extension(), ".mp4");
    EXPECT_NE(engine::CreateFileBeside(path, ".mp4").Value(), temporary) << "every name is new";
    std::ofstream(temporary, std::ios::binary) << "new clip";
    ASSERT_EQ(engine::PublishFile(temporary, path).Error(), "");
    EXPECT_EQ(Contents(path), "new clip");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(DurableFileTest, TemporariesOfWritersThatWereKilledAreRemovedAndNoOthers) {
    // A child that exits at once provides a process id that was real and now belongs to nobody.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    // _exit leaves without running exit handlers or flushing buffers copied from the parent, so
    // the child prints no test output of its own.
    if (gone == 0) _exit(0);
    // Until it is waited for, the child stays as a zombie and its id still counts as existing.
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), alive = std::to_string(getpid());
    const std::string path = Put("park.json", "the park");
    // Only the first two may go: they belong to park.json, carry the dead process's id and end in
    // a form the writers use, -3 or -l4. The rest each miss one condition: the writer is alive,
    // there is no process id, the ending is -x, or the file is a temporary of other.json.
    for (const std::string& name :
         std::vector<std::string>{"park.json.tmp-" + dead + "-3", "park.json.tmp-" + dead + "-l4",
                                  "park.json.tmp-" + alive + "-1", std::string("park.json.tmp-notes"),
                                  "park.json.tmp-" + dead + "-x", "other.json.tmp-" + dead + "-1"})
        Put(name, "half");
    engine::RemoveTemporariesOfDeadWriters(path);
    std::vector<std::string> expected = {"other.json.tmp-" + dead + "-1", "park.json",
                                         "park.json.tmp-" + alive + "-1", "park.json.tmp-" + dead + "-x",
                                         "park.json.tmp-notes"};
    // Which of the two process ids sorts first depends on their digits, so the order cannot be
    // written down in advance.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}

TEST_F(DurableFileTest, ReadingRefusesWhatIsNotARegularFileWithoutWaitingOnIt) {
    const std::string fifo = dir + "/scene.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = Put("scene.json", "{\"objects\": []}");
    fs::create_symlink(file, dir + "/link.json");
    // A FIFO with no writer would block a plain open for ever; /dev/zero would fill the memory.
    EXPECT_EQ(engine::ReadRegularFile(fifo).Error(), fifo + ": cannot be read: a FIFO, not a regular file");
    EXPECT_EQ(engine::ReadRegularFile("/dev/zero").Error(),
              "/dev/zero: cannot be read: a device, not a regular file");
    EXPECT_EQ(engine::ReadRegularFile(dir).Error(), dir + ": cannot be read: a folder, not a regular file");
    EXPECT_EQ(engine::ReadRegularFile(dir + "/none.json").Error(),
              dir + "/none.json: cannot be read (No such file or directory)");
    // Reading follows a symbolic link to a regular file, whereas writing refuses the link itself.
    const engine::Result<std::string> linked = engine::ReadRegularFile(dir + "/link.json");
    ASSERT_TRUE(linked) << linked.Error() << " (a link to a file reads the file)";
    EXPECT_EQ(*linked, "{\"objects\": []}");
}

}  // namespace
