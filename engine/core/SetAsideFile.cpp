#include "engine/core/SetAsideFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {
// Copies kept before giving up keeping any more of them.
constexpr int MaxCopies = 1000;

// Renames unless the new name is taken; errno EEXIST when it is.
bool RenameToFreeName(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system that cannot say (the browser's): the name is checked first.
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}
}  // namespace

Result<std::string> SetAsideFile(const std::string& path, const std::string& suffix) {
    for (int copy = 1; copy <= MaxCopies; ++copy) {
        const std::string aside = path + suffix + (copy == 1 ? "" : "." + std::to_string(copy));
        // A hard link fails on a name in use, where a plain rename would replace it.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        // Folders and file systems without hard links are moved by name.
        if (RenameToFreeName(path, aside)) return aside;
        if (errno == EEXIST) continue;
        return Status::Fail(std::strerror(errno));
    }
    return Status::Fail("too many damaged copies beside it already");
}

}  // namespace engine
