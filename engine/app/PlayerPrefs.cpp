/*
 * Keeps a map of integer settings in step with one small text file that other processes may write
 * too. SetInt and Reread load the file's values whole and lay the unwritten ones from _unsaved
 * over them; SetInt then replaces the file, under a lock beside it. A problem found at opening
 * turns the store to memory only, after which SetInt keeps values but returns false and Reread
 * does nothing. A later problem leaves the new values waiting in _unsaved for the next SetInt.
 * Reload, SetAside and Save take no lock themselves and leave that to their callers.
 */
#include "engine/app/PlayerPrefs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/app/FileLock.h"
#include "engine/app/PlayerDataFolder.h"
#include "engine/app/PlayerPrefsText.h"
#include "engine/app/StoragePersistence.h"
#include "engine/core/AppServices.h"
#include "engine/core/DurableFile.h"
#include "engine/core/FileKind.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/SetAsideFile.h"
#include "engine/core/World.h"

namespace engine {
namespace {
constexpr const char* ThisSessionOnly = "; settings are kept for this session only";

void CreateFolderOf(const std::string& path) {
    std::filesystem::path target(path);
    std::error_code ignored;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
}

std::chrono::milliseconds LockTimeout() {
    return std::chrono::milliseconds(PlayerPrefs::LockTimeoutMilliseconds);
}

struct WorldStore {
    std::unique_ptr<PlayerPrefs> prefs;
};
}  // namespace

std::string PlayerPrefs::DefaultPath() {
    const Result<std::string> folder = PlayerDataFolder();
    return folder ? *folder + "/prefs.txt" : std::string();
}

// The path is worked out on each call, and a changed one replaces the store, so a pointer from an
// earlier call must not be used after the folder changes.
PlayerPrefs* PlayerPrefs::Of(World& world) {
    std::unique_ptr<PlayerPrefs>& store = world.Registry<WorldStore>().prefs;
    const Result<std::string> folder = PlayerDataFolder(world);
    const std::string path = folder ? *folder + "/prefs.txt" : std::string();
    if (!store || store->Path() != path) {
        store = std::make_unique<PlayerPrefs>(path, &world.GetAppServices().GetLog());
        // The constructor says nothing about an empty path, so the reason is given here, where it
        // is known.
        if (!folder) store->Say("the stage store: " + folder.Error() + ThisSessionOnly);
    }
    return store.get();
}

PlayerPrefs::PlayerPrefs(std::string path, const Log* log) : _path(std::move(path)), _log(log) {
    _inMemoryOnly = _path.empty();
    if (_inMemoryOnly) return;
    // Held to the end of the constructor, so it covers both the clean-up and the first read.
    FileLock lock(_path + ".lock", LockTimeout());
    // Without the lock the file is still read (it is only ever replaced whole), but another
    // process may be writing, so its temporary files are not ours to remove.
    if (!lock.TimedOut()) RemoveDeadWritersFiles();
    if (const std::string problem = Reload(!lock.TimedOut()); !problem.empty()) {
        _inMemoryOnly = true;
        Say(_path + ": the stage store " + problem + ThisSessionOnly);
    }
}

void PlayerPrefs::RemoveDeadWritersFiles() const {
    // A writer holds the lock for as long as its temporary file exists, so one found while this
    // process holds the lock belongs to a writer that was killed.
    std::filesystem::path target(_path);
    const std::string prefix = target.filename().string() + ".tmp";
    std::error_code error;
    std::filesystem::directory_iterator entries(target.has_parent_path() ? target.parent_path() : ".", error);
    if (error) return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) continue;
        // With the file prefs.txt, a name like prefs.txt.tmp12-3 passes both tests, while
        // prefs.txt.tmp alone and prefs.txt.tmp.bak are left where they are.
        if (name.find_first_not_of("0123456789-l", prefix.size()) != std::string::npos) continue;
        std::error_code ignored;
        if (entry.is_regular_file(ignored)) std::filesystem::remove(entry.path(), ignored);
    }
}

// Returns an empty string when the store can go on, including when there is no file, in which case
// _values stays as it was.
std::string PlayerPrefs::Reload(bool locked) {
    struct stat status {};
    // lstat does not follow a symbolic link, so a link is refused below as not being a regular
    // file.
    if (::lstat(_path.c_str(), &status) != 0) {
        if (errno == ENOENT) return "";  // no store yet
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    }
    if (!S_ISREG(status.st_mode))
        return std::string("is ") + FileKindName(status.st_mode) + ", not a regular file";
    if (static_cast<unsigned long long>(status.st_size) > MaxBytes) {
        // Nothing of an oversized file is read, so the old values go too and SetAside has none to
        // write back.
        _values.clear();
        return SetAside("larger than the " + std::to_string(MaxBytes / 1024) + " KB it may hold", locked);
    }
    // Not damaged when it cannot be read: the file may be fine and another user's, so it is
    // neither moved nor replaced.
    const Result<std::string> text = ReadRegularFile(_path, MaxBytes);
    if (!text) return ReadFailureReason(text.Error(), _path);
    PlayerPrefsText parsed = PlayerPrefsText::Parse(*text);
    // This drops values set here and not yet written; SetInt and Reread put them back from
    // _unsaved.
    _values = std::move(parsed.values);
    return parsed.damage.empty() ? "" : SetAside(parsed.damage, locked);
}

// Moves the damaged file away and writes the readable values to a new one. Once the move succeeds
// the result is empty, even if that write fails: the values then wait in _unsaved, where insert
// leaves a key already waiting with its newer value. Without the lock nothing is moved, as another
// process may be using the file.
std::string PlayerPrefs::SetAside(const std::string& damage, bool locked) {
    if (!locked) return "is damaged (" + damage + ") and held by another process";
    const Result<std::string> aside = SetAsideFile(_path, ".corrupt");
    if (!aside) return "is damaged (" + damage + ") and cannot be set aside (" + aside.Error() + ")";
    const size_t kept = _values.size();
    Say(_path + ": the stage store is damaged (" + damage + "); kept as " + *aside + ", " +
        std::to_string(kept) + (kept == 1 ? " readable setting" : " readable settings") + " kept");
    // Written back at once, so the next launch finds them too; or with the next write if not.
    if (!_values.empty() && !Save()) _unsaved.insert(_values.begin(), _values.end());
    PersistStorage();  // the browser's copy in IndexedDB sets it aside too
    return "";
}

void PlayerPrefs::Say(const std::string& line) const {
    // A line said before is dropped, so a problem met at every write is noted and logged once.
    if (!_said.insert(line).second) return;
    _notices.push_back(line);
    if (_log) _log->Warning(line);
}

std::optional<int> PlayerPrefs::GetInt(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

int PlayerPrefs::GetInt(const std::string& key, int fallback, int lowest, int highest) const {
    const std::optional<int> stored = GetInt(key);
    if (!stored) return fallback;
    // Both bounds are allowed: with [0, 5] a stored 5 is returned, while a stored 7 gives the
    // fallback and stays stored.
    if (*stored >= lowest && *stored <= highest) return *stored;
    Say(_path + ": the stored " + key + " " + std::to_string(*stored) + " is outside [" +
        std::to_string(lowest) + ", " + std::to_string(highest) + "]; " + std::to_string(fallback) +
        " is used");
    return fallback;
}

bool PlayerPrefs::SetInt(const std::string& key, int value) {
    // Each key takes one line of the file, so a newline would split it and an empty key could not
    // be read back. Such a key is not kept in memory either.
    if (key.empty() || key.find('\n') != std::string::npos) return false;
    _values[key] = value;
    if (_inMemoryOnly) return false;
    // Noted before anything can fail, so each early return below leaves the value waiting for the
    // next write.
    _unsaved[key] = value;
    CreateFolderOf(_path);
    FileLock lock(_path + ".lock", LockTimeout());
    if (lock.TimedOut()) {
        Say(_path + ".lock: the stage store is held by another process; the setting is written later");
        return false;
    }
    // What other processes wrote since, so that this write keeps their keys. A store that went
    // wrong since it was opened is tried again at the next write.
    if (const std::string problem = Reload(true); !problem.empty()) {
        Say(_path + ": the stage store " + problem + "; the setting is written later");
        return false;
    }
    for (const auto& [unsavedKey, unsavedValue] : _unsaved) _values[unsavedKey] = unsavedValue;
    if (!Save()) return false;
    // Cleared only after a successful write, which has carried every waiting value and not just
    // this one.
    _unsaved.clear();
    PersistStorage();
    return true;
}

bool PlayerPrefs::Save() const {
    const std::string text = PlayerPrefsText::Format(_values);
    // A larger file would be taken for damaged at the next Reload, so it is never written.
    if (text.size() > MaxBytes) {
        Say(_path + ": the stage store would grow past the " + std::to_string(MaxBytes / 1024) +
            " KB it may hold; new settings are kept for this session only");
        return false;
    }
    return WriteFileDurably(_path, text).IsOk();
}

void PlayerPrefs::Reread() {
    if (_inMemoryOnly) return;
    FileLock lock(_path + ".lock", LockTimeout());
    // Reload may change _values before it reports a problem, as it does for an oversized file, so
    // a copy is needed to go back to.
    std::map<std::string, int> inPlay = _values;
    if (const std::string problem = Reload(!lock.TimedOut()); !problem.empty()) {
        Say(_path + ": the stage store " + problem + "; the settings in play are kept");
        _values = std::move(inPlay);
    }
    for (const auto& [key, value] : _unsaved) _values[key] = value;
}

// Merges key by key. With base a=1 b=2, mine a=5 b=2 and theirs a=1 b=9, only a differs from base
// in mine, so the result is a=5 b=9. A key changed on both sides takes the value from mine, and a
// key absent from mine is not removed.
std::optional<std::string> PlayerPrefs::MergeTexts(const std::string& base, const std::string& mine,
                                                   const std::string& theirs) {
    for (const std::string* text : {&base, &mine, &theirs})
        if (text->size() > MaxBytes) return std::nullopt;
    // Parse calls an empty text damaged, so an empty base is turned into a store without keys
    // here.
    const PlayerPrefsText before = base.empty() ? PlayerPrefsText{} : PlayerPrefsText::Parse(base);
    const PlayerPrefsText ours = PlayerPrefsText::Parse(mine);
    PlayerPrefsText merged = PlayerPrefsText::Parse(theirs);
    if (!before.damage.empty() || !ours.damage.empty() || !merged.damage.empty()) return std::nullopt;
    for (const auto& [key, value] : ours.values) {
        auto was = before.values.find(key);
        if (was == before.values.end() || was->second != value) merged.values[key] = value;
    }
    std::string text = PlayerPrefsText::Format(merged.values);
    if (text.size() > MaxBytes) return std::nullopt;
    return text;
}

}  // namespace engine
