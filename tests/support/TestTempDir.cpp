#include "support/TestTempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace {
// Removed with everything in it when the process that made it ends. A forked child shares the
// static but not the folder's ownership: its exit leaves the parent's files alone.
class ScratchFolder {
public:
    ScratchFolder()
        : _owner(getpid()), _path(testing::TempDir() + "/ferris-tests-" + std::to_string(_owner)) {
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder() {
        if (getpid() != _owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return _path; }

private:
    pid_t _owner;
    std::string _path;
};
}  // namespace

std::string TestTempDir() {
    static const ScratchFolder folder;
    return folder.Path();
}
