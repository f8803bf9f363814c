/*
 * Reads, sets aside and writes the one file that holds a park, leaving the document format to
 * ParkSaveDocument. Reading sorts what is at the path into four outcomes: nothing there, a park,
 * damage, or unreadable. ParkKeeper acts on that sorting: damage is moved aside so a new save can
 * take the path, while an unreadable file stops further writes.
 */
#include "ParkSaveFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/app/PlayerDataFolder.h"
#include "engine/app/StoragePersistence.h"
#include "engine/core/DurableFile.h"
#include "engine/core/FileKind.h"
#include "engine/core/RegularFile.h"
#include "engine/core/SetAsideFile.h"
#include "game/ParkSaveDocument.h"

std::string ParkSaveFile::DefaultPath() {
    const engine::Result<std::string> folder = engine::PlayerDataFolder();
    return folder ? *folder + "/park.json" : std::string();
}

ParkSaveFile::Found ParkSaveFile::Read() const {
    Found found;
    struct stat status {};
    // lstat reports on a link itself instead of its target, so a link reaches the file kind check
    // below. ENOENT leaves all of Found empty, which the keeper takes as no save yet.
    if (::lstat(_path.c_str(), &status) != 0) {
        if (errno != ENOENT) found.unreadable = std::string("cannot be read (") + std::strerror(errno) + ")";
        return found;
    }
    // A link, a FIFO or a folder is no save; it is moved aside like a damaged one, unread.
    if (!S_ISREG(status.st_mode)) {
        found.damage = std::string(engine::FileKindName(status.st_mode)) + ", not a regular file";
        return found;
    }
    // Checked before reading, so an oversized file is never loaded; exactly MaxBytes still passes.
    // The shift turns bytes into whole MB, as 8388608 >> 20 gives 8.
    if (static_cast<unsigned long long>(status.st_size) > ParkSaveDocument::MaxBytes) {
        found.damage = "larger than the " + std::to_string(ParkSaveDocument::MaxBytes >> 20) + " MB a save may hold";
        return found;
    }
    const engine::Result<std::string> text = engine::ReadRegularFile(_path, ParkSaveDocument::MaxBytes);
    if (!text) {
        found.unreadable = engine::ReadFailureReason(text.Error(), _path);
        return found;
    }
    engine::Result<SavedPark> saved = ParkSaveDocument::Read(*text);
    if (saved)
        found.saved = std::move(*saved);
    else
        found.damage = saved.Error();
    return found;
}

engine::Result<std::string> ParkSaveFile::SetAside() const {
    return engine::SetAsideFile(_path, ".corrupt");
}

engine::Status ParkSaveFile::Write(const SavedPark& saved, bool createFolder) const {
    if (createFolder) {
        // A failure to make the folder is not reported here; the write that follows then fails and
        // its status carries the reason.
        std::error_code ignored;
        const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    }
    if (engine::Status written = engine::WriteFileDurably(_path, ParkSaveDocument::Write(saved)); !written)
        return written;
    engine::PersistStorage();
    return engine::Status::Ok();
}
