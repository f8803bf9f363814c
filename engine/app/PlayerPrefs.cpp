#include "engine/app/PlayerPrefs.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <unistd.h>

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
}  // namespace

std::string PlayerPrefs::DefaultPath() {
    if (const char* data = std::getenv("FERRIS_PARK_DATA"); data && *data) return std::string(data) + "/prefs.txt";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/ferris-park/prefs.txt";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/ferris-park/prefs.txt";
}

PlayerPrefs& PlayerPrefs::Shared() {
    static std::unique_ptr<PlayerPrefs> shared;
    std::string path = DefaultPath();
    if (!shared || shared->Path() != path) shared = std::make_unique<PlayerPrefs>(path);
    return *shared;
}

PlayerPrefs::PlayerPrefs(std::string path) : _path(std::move(path)) { Load(); }

void PlayerPrefs::Load() {
    std::ifstream file(_path);
    if (!file) return;
    std::string line;
    bool valid = static_cast<bool>(std::getline(file, line)) && line == Header;
    std::map<std::string, int> values;
    while (valid && std::getline(file, line)) {
        std::string key;
        int value = 0;
        valid = ParseLine(line, key, value);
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
    std::string temporary = _path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (!out) return false;
        out << Header << '\n';
        for (const auto& [key, value] : _values) out << value << ' ' << key << '\n';
        out.flush();
        if (!out) return false;
    }
    std::filesystem::rename(temporary, target, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

}  // namespace engine
