/*
 * Takes an exclusive flock by polling until a deadline and holds it for as long as the descriptor
 * stays open; a negative _fd means no lock is held.
 */
#include "engine/app/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace engine {

FileLock::FileLock(const std::string& lockPath, std::chrono::milliseconds timeout) {
    _fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (_fd < 0) return;
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) return;
        if (errno != EWOULDBLOCK && errno != EINTR) break;  // a file system without locks: none to share
        // The deadline is checked after an attempt, so a zero timeout still tries once.
        if (std::chrono::steady_clock::now() >= giveUp) {
            _timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(_fd);
    _fd = -1;
}

FileLock::~FileLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace engine
