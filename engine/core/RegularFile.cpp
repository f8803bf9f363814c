/*
 * Opens the path without blocking, checks the kind of file on the open descriptor, then reads
 * until the end. Each return after a successful open closes the descriptor first.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/FileKind.h"

namespace engine {

Result<std::string> ReadRegularFile(const std::string& path) {
    std::string bytes;
    // Non-blocking, so that opening a FIFO with no writer returns at once; the check below then
    // refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Status::Fail(path + ": cannot be read (" + std::strerror(errno) + ")");
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Status::Fail(path + ": cannot be read: " + FileKindName(status.st_mode) +
                            ", not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Only a hint to avoid regrowth: the loop goes on until read returns 0, so a file that has
    // grown since is still read to its end.
    if (status.st_size > 0) bytes.reserve(static_cast<size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Built before the close, which may overwrite errno.
            std::string error = path + ": cannot be read (" + std::strerror(errno) + ")";
            ::close(fd);
            return Status::Fail(std::move(error));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace engine
