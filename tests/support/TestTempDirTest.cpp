#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/TestTempDir.h"

// Run by itself in a child process by the test below, and harmless in the suite.
TEST(TestTempDir, HoldsTheFilesOfItsProcess) {
    const std::string file = TestTempDir() + "/left-behind.txt";
    std::ofstream(file) << "scratch";
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(TestTempDir, IsRemovedWithItsFilesWhenItsProcessEnds) {
    const std::string root = TestTempDir() + "/child-temp";
    std::filesystem::create_directories(root);
    const std::string command = "TEST_TMPDIR='" + root + "' /proc/" + std::to_string(getpid()) +
                                "/exe --gtest_filter=TestTempDir.HoldsTheFilesOfItsProcess >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    EXPECT_TRUE(std::filesystem::is_empty(root)) << std::filesystem::directory_iterator(root)->path();
}

TEST(TestTempDir, AForkedChildLeavesItsParentsFolder) {
    const std::string dir = TestTempDir();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        (void)TestTempDir();
        std::exit(0);  // runs the static destructors, as a child returning from a test would
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}
