/*
 * Checks that reading a file honours a byte limit, whether the size is known beforehand or only
 * found out while reading. Each refusal must be one line with the path and the limit.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/RegularFile.h"
#include "support/TestTempDir.h"

namespace {
// The stream is a temporary, so the file is flushed and closed before the path is returned.
std::string Put(const std::string& name, const std::string& text) {
    const std::string path = TestTempDir() + "/regular-" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}
}  // namespace

TEST(RegularFile, AFileOverItsLimitIsRefusedInOneLineNamingTheFileAndTheLimit) {
    const std::string path = Put("limit.json", std::string(1024, 'x'));
    // The limit is inclusive: 1024 bytes pass at 1024 and fail at 1023.
    ASSERT_TRUE(engine::ReadRegularFile(path, 1024)) << "a file of exactly the limit is read";
    EXPECT_EQ(engine::ReadRegularFile(path, 1023).Error(),
              path + ": cannot be read: larger than the 1023 bytes it may hold");
    EXPECT_EQ(engine::ReadRegularFile(path, 1000).Error(),
              path + ": cannot be read: larger than the 1000 bytes it may hold");
}

TEST(RegularFile, ASparseTerabyteFileIsRefusedBeforeAnythingIsAllocated) {
    const std::string path = Put("huge.scene.json", "{}");
    // Grows the two-byte file to 2^40 bytes without writing data. The off_t operand keeps the
    // shift from overflowing an int.
    ASSERT_EQ(truncate(path.c_str(), off_t{1} << 40), 0);
    EXPECT_EQ(engine::ReadRegularFile(path).Error(),
              path + ": cannot be read: larger than the 64 MB it may hold");
    std::filesystem::remove(path);
}

TEST(RegularFile, AFileThatGivesNoSizeIsStillReadNoFurtherThanItsLimit) {
    // The system's own files claim a size of 0 and are as long as they are.
    const engine::Result<std::string> status = engine::ReadRegularFile("/proc/self/status", 16);
    EXPECT_EQ(status.Error(), "/proc/self/status: cannot be read: larger than the 16 bytes it may hold");
    const engine::Result<std::string> whole = engine::ReadRegularFile("/proc/self/status", 1 << 20);
    ASSERT_TRUE(whole) << whole.Error();
    // With a start of 0, rfind can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(whole->rfind("Name:", 0), 0u);
}
