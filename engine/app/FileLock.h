#pragma once

#include <chrono>
#include <string>

namespace engine {

// An exclusive lock on a lock file of its own while it lives (closing the file releases it). It waits
// at most `timeout` for another holder: a process stopped while holding the lock (Ctrl+Z, a debugger)
// must not stop this one for ever. Held by nobody when the lock file cannot be made (a folder that
// does not exist or takes no files), where there is nothing to share either.
class FileLock {
public:
    FileLock(const std::string& lockPath, std::chrono::milliseconds timeout);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Another process held the lock for the whole of the timeout.
    bool TimedOut() const { return _timedOut; }

private:
    int _fd = -1;
    bool _timedOut = false;
};

}  // namespace engine
