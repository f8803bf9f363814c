#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/FileKind.h"

namespace engine {
namespace {
std::string ByteCount(size_t bytes) {
    if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

Status ReadFailure(const std::string& path, int error) {
    return Status::Fail(path + ": cannot be read (" + std::strerror(error) + ")");
}

// Reads to the end, or one byte past maxBytes: a file may grow while it is read, and files of the
// system's own (under /proc) give a size of 0.
Result<std::string> ReadAll(int fd, const std::string& path, size_t sizeHint, size_t maxBytes) {
    std::string bytes;
    bytes.reserve(std::min(sizeHint, maxBytes));
    char buffer[65536];
    while (bytes.size() <= maxBytes) {
        const size_t wanted = std::min(sizeof buffer, maxBytes + 1 - bytes.size());
        ssize_t n = ::read(fd, buffer, wanted);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadFailure(path, errno);
        if (n == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return Status::Fail(TooLargeMessage(path, maxBytes));
}
}  // namespace

std::string TooLargeMessage(const std::string& path, size_t maxBytes) {
    return path + ": cannot be read: larger than the " + ByteCount(maxBytes) + " it may hold";
}

std::string ReadFailureReason(const std::string& error, const std::string& path) {
    const std::string prefix = path + ": ";
    return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
}

Result<std::string> ReadRegularFile(const std::string& path, size_t maxBytes) {
    // Non-blocking, so that opening a FIFO with no writer returns at once; the check below then
    // refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ReadFailure(path, errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Status::Fail(path + ": cannot be read: " + FileKindName(status.st_mode) +
                            ", not a regular file");
    }
    if (status.st_size > 0 && static_cast<unsigned long long>(status.st_size) > maxBytes) {
        ::close(fd);
        return Status::Fail(TooLargeMessage(path, maxBytes));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    Result<std::string> bytes =
        ReadAll(fd, path, static_cast<size_t>(std::max<off_t>(status.st_size, 0)), maxBytes);
    ::close(fd);
    return bytes;
}

}  // namespace engine
