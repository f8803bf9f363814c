/*
 * Creates the folder on the first call and gives the same path on each later one.
 */
#include "support/TestTempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

std::string TestTempDir() {
    static const std::string dir = [] {
        std::string path = testing::TempDir() + "/ferris-tests-" + std::to_string(getpid());
        std::filesystem::create_directories(path);
        return path;
    }();
    return dir;
}
