#include "engine/app/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/app/StoragePersistence.h"
#include "engine/core/DurableFile.h"
#include "engine/core/FileKind.h"
#include "engine/core/RegularFile.h"

namespace engine {
namespace {
constexpr const char* Header = "ferris-park-prefs 1";
// Damaged stores set aside before the store gives up keeping any more of them.
constexpr int MaxCorruptCopies = 1000;

bool ParseLine(const std::string& line, std::string& key, int& value) {
    // "<value> <key>": the key is everything after the first blank, so keys may hold blanks.
    size_t blank = line.find(' ');
    if (blank == std::string::npos || blank + 1 >= line.size()) return false;
    auto [end, error] = std::from_chars(line.data(), line.data() + blank, value);
    if (error != std::errc() || end != line.data() + blank) return false;
    key = line.substr(blank + 1);
    return true;
}

// Every line ends in a newline, so a file cut short shows as a last line without one.
bool Parse(const std::string& text, std::map<std::string, int>& values) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || in.eof() || line != Header) return false;
    while (std::getline(in, line)) {
        std::string key;
        int value = 0;
        if (in.eof() || !ParseLine(line, key, value)) return false;
        values[key] = value;
    }
    return true;
}

std::string StoreText(const std::map<std::string, int>& values) {
    std::string text = std::string(Header) + '\n';
    for (const auto& [key, value] : values) text += std::to_string(value) + ' ' + key + '\n';
    return text;
}

// An exclusive lock on "<store>.lock" while it lives; held by nobody when the file cannot be made
// (a folder that does not exist or takes no files), where there is nothing to share either.
class StoreLock {
public:
    explicit StoreLock(const std::string& storePath) {
        _fd = ::open((storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                     0666);
        if (_fd < 0) return;
        while (::flock(_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~StoreLock() {
        if (_fd >= 0) ::close(_fd);  // closing releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int _fd = -1;
};

void CreateFolderOf(const std::string& path) {
    std::filesystem::path target(path);
    std::error_code ignored;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
}
}  // namespace

std::string PlayerPrefs::DefaultPath() {
    if (const char* data = std::getenv("FERRIS_PARK_DATA"); data && *data)
        return std::string(data) + "/prefs.txt";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/ferris-park/prefs.txt";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/ferris-park/prefs.txt";
}

PlayerPrefs& PlayerPrefs::Shared() {
    static std::unique_ptr<PlayerPrefs> shared;
    std::string path = DefaultPath();
    if (!shared || shared->Path() != path) shared = std::make_unique<PlayerPrefs>(path);
    return *shared;
}

PlayerPrefs::PlayerPrefs(std::string path) : _path(std::move(path)) {
    StoreLock lock(_path);
    RemoveDeadWritersFiles();
    Reload();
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
        if (name.find_first_not_of("0123456789-l", prefix.size()) != std::string::npos) continue;
        std::error_code ignored;
        if (entry.is_regular_file(ignored)) std::filesystem::remove(entry.path(), ignored);
    }
}

void PlayerPrefs::Reload() {
    struct stat status {};
    if (::lstat(_path.c_str(), &status) != 0) return;  // no store yet
    if (!S_ISREG(status.st_mode)) {
        _openError = _path + ": the stage store is " + FileKindName(status.st_mode) + ", not a regular file";
        return;
    }
    const Result<std::string> text = ReadRegularFile(_path);
    std::map<std::string, int> values;
    if (text && Parse(*text, values)) {
        _values = std::move(values);
        return;
    }
    SetAside();
    PersistStorage();  // the browser's copy in IndexedDB sets it aside too
}

void PlayerPrefs::SetAside() {
    // A new name for every damaged store, so an earlier copy is never overwritten; link fails on
    // a name in use, where rename would replace it.
    for (int copy = 1; copy <= MaxCorruptCopies; ++copy) {
        const std::string aside = _path + ".corrupt" + (copy == 1 ? "" : "." + std::to_string(copy));
        if (::link(_path.c_str(), aside.c_str()) == 0) {
            ::unlink(_path.c_str());
            return;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links (the browser's): the store's lock is held, so a name
        // found free here stays free for the rename.
        struct stat existing {};
        if (::lstat(aside.c_str(), &existing) == 0) continue;
        if (errno == ENOENT && ::rename(_path.c_str(), aside.c_str()) == 0) return;
        break;
    }
    _openError = _path + ": the stage store is damaged and cannot be set aside";
}

std::optional<int> PlayerPrefs::GetInt(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

bool PlayerPrefs::SetInt(const std::string& key, int value) {
    if (key.empty() || key.find('\n') != std::string::npos) return false;
    if (!_openError.empty()) {
        _values[key] = value;
        return false;
    }
    CreateFolderOf(_path);
    StoreLock lock(_path);
    // What other processes wrote since, so that this write keeps their keys.
    Reload();
    _unsaved[key] = value;
    for (const auto& [unsavedKey, unsavedValue] : _unsaved) _values[unsavedKey] = unsavedValue;
    if (!_openError.empty() || !Save()) return false;
    _unsaved.clear();
    PersistStorage();
    return true;
}

bool PlayerPrefs::Save() const {
    return WriteFileDurably(_path, StoreText(_values)).IsOk();
}

void PlayerPrefs::Reread() {
    StoreLock lock(_path);
    Reload();
}

std::optional<std::string> PlayerPrefs::MergeTexts(const std::string& base, const std::string& mine,
                                                   const std::string& theirs) {
    std::map<std::string, int> baseValues, mineValues, merged;
    if ((!base.empty() && !Parse(base, baseValues)) || !Parse(mine, mineValues) || !Parse(theirs, merged))
        return std::nullopt;
    for (const auto& [key, value] : mineValues) {
        auto before = baseValues.find(key);
        if (before == baseValues.end() || before->second != value) merged[key] = value;
    }
    return StoreText(merged);
}

}  // namespace engine
