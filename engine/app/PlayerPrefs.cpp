#include "engine/app/PlayerPrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/app/StoragePersistence.h"

namespace engine {
namespace {
constexpr const char* Header = "ferris-park-prefs 1";

bool ParseLine(const std::string& line, std::string& key, int& value) {
    // "<value> <key>": the key is everything after the first blank, so keys may hold blanks.
    size_t blank = line.find(' ');
    if (blank == std::string::npos || blank + 1 >= line.size()) return false;
    auto [end, error] = std::from_chars(line.data(), line.data() + blank, value);
    if (error != std::errc() || end != line.data() + blank) return false;
    key = line.substr(blank + 1);
    return true;
}

// The whole text, on disk before this returns: the rename that follows must never publish a file
// whose contents are still only in the page cache when the power goes.
bool WriteDurably(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    bool ok = written == text.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Makes the rename itself durable; a failure here leaves the old or the new file, so it is ignored.
void SyncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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
    Load();
}

void PlayerPrefs::Load() {
    std::ifstream file(_path);
    if (!file) return;
    // Every line ends in a newline, so a file cut short shows as a last line without one
    // (getline then stops at the end of the file).
    std::string line;
    bool valid = std::getline(file, line) && !file.eof() && line == Header;
    std::map<std::string, int> values;
    while (valid && std::getline(file, line)) {
        std::string key;
        int value = 0;
        valid = !file.eof() && ParseLine(line, key, value);
        if (valid) values[key] = value;
    }
    if (valid) {
        _values = std::move(values);
        return;
    }
    file.close();
    std::error_code ignored;
    std::filesystem::rename(_path, _path + ".corrupt", ignored);
}

std::optional<int> PlayerPrefs::GetInt(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

bool PlayerPrefs::SetInt(const std::string& key, int value) {
    if (key.empty() || key.find('\n') != std::string::npos) return false;
    _values[key] = value;
    return Save();
}

bool PlayerPrefs::Save() const {
    std::error_code error;
    std::filesystem::path target(_path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::string text = std::string(Header) + '\n';
    for (const auto& [key, value] : _values) text += std::to_string(value) + ' ' + key + '\n';
    // One temporary per process, so two processes sharing the store never rename each other's
    // half-written file into place.
    std::string temporary = _path + ".tmp" + std::to_string(getpid());
    if (!WriteDurably(temporary, text)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), _path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncDirectory(target.has_parent_path() ? target.parent_path().string() : ".");
    PersistStorage();
    return true;
}

}  // namespace engine
