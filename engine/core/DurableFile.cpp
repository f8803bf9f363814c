/*
 * Replaces a file by filling a temporary in the same folder, syncing it, and renaming it over the
 * target. Open comes first, then Write, then Commit, which runs Complete unless the caller already
 * has. The descriptor, the temporary name and the first write error carry the state between these
 * calls, and Abandon drops whatever is unfinished. PublishFile gives the same ending to a file
 * that another program wrote.
 */
#include "engine/core/DurableFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/FileKind.h"

namespace engine {
namespace {
// "a.txt" gives ".", "/a.txt" gives "/" and "dir/a.txt" gives "dir".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string Failure(const std::string& path, int error) {
    return path + ": cannot be written (" + std::strerror(error) + ")";
}

// Fine when path holds nothing or a regular file; else fails with why it may not be replaced.
Status CheckTarget(const std::string& path, struct stat* found = nullptr) {
    struct stat status {};
    // lstat looks at the entry itself, so a symbolic link is seen as a link and refused. A missing
    // entry is fine, as there is nothing to replace.
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return Status::Ok();
        return Status::Fail(Failure(path, errno));
    }
    if (found) *found = status;
    if (S_ISREG(status.st_mode)) return Status::Ok();
    return Status::Fail(path + ": cannot be written: " + FileKindName(status.st_mode) +
                        ", not a regular file");
}

// Unique within the folder: the process id and a counter, and O_EXCL against anything already there.
int CreateUnique(const std::string& path, const std::string& suffix, std::string& name) {
    // Atomic, so that threads of one process draw different numbers.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + suffix;
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a taken name is worth another try. Any other error goes straight back, with errno
        // left for the caller to report.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Makes the rename itself durable; a failure here leaves the old or the new file, so it is ignored.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Gives the file the old one's permissions, so replacing a file does not change who may read it.
void KeepMode(int fd, const std::string& path) {
    struct stat status {};
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type.
    // With no old file, the mode from creation stands.
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::fchmod(fd, status.st_mode & 07777);
}

Status RenameOver(const std::string& temporary, const std::string& path) {
    // Checked again just before: something other than a file may have appeared meanwhile.
    Status renamed = CheckTarget(path);
    // The temporary lies in the target's folder, so the rename can swap the two in one step
    // instead of copying.
    if (renamed && ::rename(temporary.c_str(), path.c_str()) != 0)
        renamed = Status::Fail(Failure(path, errno));
    if (!renamed) {
        ::unlink(temporary.c_str());
        return renamed;
    }
    // The new name is an entry in the folder, which syncing the file alone does not cover.
    SyncFolder(FolderOf(path));
    return Status::Ok();
}
}  // namespace

Status DurableFile::Open(const std::string& path, WriteCall write) {
    // An object used again first drops the file it had not committed.
    Abandon();
    if (Status target = CheckTarget(path); !target) return target;
    _path = path;
    _write = write ? write : static_cast<WriteCall>(::write);
    _writeErrno = 0;
#ifdef O_TMPFILE
    // Named at commit through /proc, which unprivileged processes may link from.
    if (::access("/proc/self/fd", X_OK) == 0) {
        // The open fails where the file system has no support for unnamed files; the code then
        // goes on to a named temporary.
        _fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (_fd >= 0) {
            // An empty name tells Complete that the file still has to be linked into the folder.
            _temporary.clear();
            KeepMode(_fd, path);
            return Status::Ok();
        }
    }
#endif
    _fd = CreateUnique(path, "", _temporary);
    if (_fd < 0) {
        // Saved at once, before another call can change errno.
        const int failure = errno;
        _temporary.clear();
        return Status::Fail(Failure(path, failure));
    }
    KeepMode(_fd, path);
    return Status::Ok();
}

bool DurableFile::Write(std::string_view bytes) {
    // After one failure all later writes are refused, so no bytes can follow a gap.
    if (_fd < 0 || _writeErrno != 0) return false;
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = _write(_fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk.
            _writeErrno = n < 0 ? errno : ENOSPC;
            return false;
        }
        // A write may take only part of the bytes: if 4 of 10 went out, the next call starts at
        // offset 4.
        written += static_cast<size_t>(n);
    }
    return true;
}

// Each step runs only if those before it succeeded, and the first error is the one reported. The
// sync comes before the naming, so an unnamed file gets its name only once its bytes are on disk.
// The close happens in either case, and a second call after success does nothing.
Status DurableFile::Complete() {
    if (_complete) return Status::Ok();
    if (_fd < 0) return Status::Fail(_path + ": cannot be written");
    int failure = _writeErrno;
    if (failure == 0 && ::fsync(_fd) != 0) failure = errno;
    if (failure == 0 && _temporary.empty()) failure = NameUnnamedFile();
    if (::close(_fd) != 0 && failure == 0) failure = errno;
    _fd = -1;
    if (failure != 0) {
        Abandon();
        return Status::Fail(Failure(_path, failure));
    }
    _complete = true;
    return Status::Ok();
}

Status DurableFile::Commit() {
    if (Status completed = Complete(); !completed) return completed;
    _complete = false;
    // The name is taken out of the object, so a later Abandon cannot unlink it; from here
    // RenameOver removes the temporary if it fails.
    const std::string temporary = std::move(_temporary);
    _temporary.clear();
    return RenameOver(temporary, _path);
}

int DurableFile::NameUnnamedFile() {
#ifdef O_TMPFILE
    // A kill before this point left nothing on disk.
    static std::atomic<unsigned> counter{0};
    // The /proc entry is a link to the open file, and AT_SYMLINK_FOLLOW below makes linkat name
    // that file instead of the entry.
    const std::string link = "/proc/self/fd/" + std::to_string(_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The "l" keeps these names apart from those of CreateUnique, which counts separately.
        std::string name = _path + ".tmp-" + std::to_string(::getpid()) + "-l" + std::to_string(counter++);
        if (::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            _temporary = std::move(name);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
#endif
    return EEXIST;
}

void DurableFile::Abandon() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _complete = false;
    // An unnamed file needs no unlink: it vanishes when its last descriptor closes.
    if (!_temporary.empty()) ::unlink(_temporary.c_str());
    _temporary.clear();
}

Status WriteFileDurably(const std::string& path, std::string_view bytes, DurableFile::WriteCall write) {
    DurableFile file;
    if (Status opened = file.Open(path, write); !opened) return opened;
    // The result can be ignored because the error is remembered and Commit returns it.
    file.Write(bytes);
    return file.Commit();
}

Status CheckWritableFile(const std::string& path) {
    if (Status target = CheckTarget(path); !target) return target;
    return CheckWritableFolderOf(path);
}

Status CheckWritableFolderOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return Status::Fail(Failure(path, errno));
    if (!S_ISDIR(status.st_mode)) return Status::Fail(Failure(path, ENOTDIR));
    // Creating or renaming an entry takes both write and search permission on the folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return Status::Fail(Failure(path, errno));
    return Status::Ok();
}

void RemoveTemporariesOfDeadWriters(const std::string& path) {
#ifdef __EMSCRIPTEN__
    // A page writes and renames between two of its turns, and its files reach the browser's store
    // only after: no temporary of its ever stays behind.
    (void)path;
    return;
#else
    const std::string folder = FolderOf(path);
    // Without a slash rfind returns npos, and adding 1 wraps to 0, so the whole path is the name.
    const std::string prefix = path.substr(path.rfind('/') + 1) + ".tmp-";
    std::error_code error;
    for (std::filesystem::directory_iterator entries(folder, error), end; !error && entries != end;
         entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        // PID-N or PID-lN, digits only: anything else is not ours.
        const std::string tail = name.substr(prefix.size());
        const size_t dash = tail.find('-');
        // The first character that is not a digit must be the dash, with at least one digit before
        // it: "123-l4" passes with process 123, "12a-4" does not.
        if (dash == 0 || dash == std::string::npos || tail.find_first_not_of("0123456789") != dash) continue;
        const std::string counter = tail.substr(dash + 1);
        // The index where the digits start, past the "l" of a file that was linked. A name with a
        // suffix after the counter fails the check below and stays.
        const size_t digits = !counter.empty() && counter[0] == 'l' ? 1 : 0;
        if (counter.size() <= digits || counter.find_first_not_of("0123456789", digits) != std::string::npos)
            continue;
        const long pid = std::strtol(tail.substr(0, dash).c_str(), nullptr, 10);
        // Signal 0 delivers nothing and only tests for the process. Only ESRCH proves that it is
        // gone; EPERM means that it runs under another user, so its file is kept.
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (entries->is_regular_file(ignored)) std::filesystem::remove(entries->path(), ignored);
    }
#endif
}

Result<std::string> CreateFileBeside(const std::string& path, const std::string& suffix) {
    if (Status target = CheckTarget(path); !target) return target;
    std::string name;
    int fd = CreateUnique(path, suffix, name);
    if (fd < 0) return Status::Fail(Failure(path, errno));
    KeepMode(fd, path);
    ::close(fd);
    // The file stays on disk, and the caller must publish or remove it.
    return name;
}

Status PublishFile(const std::string& temporary, const std::string& path) {
    // A descriptor opened here can sync what another process wrote to the same file.
    int fd = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Taken before close and unlink, which may overwrite errno.
    int failure = synced ? 0 : errno;
    if (fd >= 0) ::close(fd);
    if (!synced) {
        ::unlink(temporary.c_str());
        return Status::Fail(Failure(path, failure));
    }
    return RenameOver(temporary, path);
}

}  // namespace engine
