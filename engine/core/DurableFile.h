#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "engine/core/Status.h"

namespace engine {

// The one way files are written: into a new file of a unique name in the target's folder, synced to
// disk, then renamed over the target and the folder synced, so a reader, a crash, a kill or a full
// disk leaves the old file or the new one, never half of one. Only regular files are replaced: a
// folder, FIFO, device (/dev/full) or socket at the target is refused, and so is a symbolic link,
// because the rename would replace the link itself and writing through it would reach whatever it
// points at. Where the system allows it the new file has no name until it is complete (O_TMPFILE),
// so a killed writer leaves nothing behind. Error texts name the path: "PATH: cannot be written
// (No space left on device)".
class DurableFile {
public:
    // The system call that writes; tests pass one that fails like a full disk.
    using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);

    DurableFile() = default;
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;
    // An uncommitted file is removed: a failed run leaves no part of its output.
    ~DurableFile() { Abandon(); }

    Status Open(const std::string& path, WriteCall write = nullptr);
    // False once any write has failed; Commit then reports why.
    bool Write(std::string_view bytes);
    // Syncs and closes the file under a temporary name beside the target, where nothing reads it:
    // what a full disk or a failing device can still break happens here, so a writer of several
    // files completes them all before it commits any. Fails with why, the file abandoned.
    Status Complete();
    // Completes the file if it is not yet, then renames it over the target.
    Status Commit();
    void Abandon();
    bool IsOpen() const { return _fd >= 0; }

private:
    int NameUnnamedFile();  // an errno, or 0

    std::string _path;
    std::string _temporary;  // empty while the file has no name
    int _fd = -1;
    bool _complete = false;  // closed under _temporary, waiting for the rename
    int _writeErrno = 0;
    WriteCall _write = nullptr;
};

Status WriteFileDurably(const std::string& path, std::string_view bytes,
                        DurableFile::WriteCall write = nullptr);

// Fails with why path cannot be written: its folder must exist and take new files, and the path must
// hold nothing or a regular file. Creates nothing, so a user's files are never touched by the check.
Status CheckWritableFile(const std::string& path);
// The folder half of that check alone: path's folder exists and takes new files, whatever path holds.
Status CheckWritableFolderOf(const std::string& path);

// Removes the temporary files beside path ("PATH.tmp-PID-N", "PATH.tmp-PID-lN") of writers whose
// process no longer runs: killed between naming their file and renaming it into place. Files of
// running processes and the user's own files of similar names are left alone.
void RemoveTemporariesOfDeadWriters(const std::string& path);

// The name of a new, empty file of a unique name beside path whose name ends in suffix, for a writer
// that is another program.
Result<std::string> CreateFileBeside(const std::string& path, const std::string& suffix);
// Syncs temporary (written by someone else) and renames it over path, as Commit does; on failure
// temporary is removed.
Status PublishFile(const std::string& temporary, const std::string& path);

}  // namespace engine
