#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

// A persistent store of integers by text key: one small text file in the user's data folder,
// rewritten atomically on every change (a temporary file synced to disk, then renamed over the
// old one), so a crash or a power cut mid-write leaves the old or the new contents. A file that
// cannot be read as the store is set aside (renamed with ".corrupt") and the store starts empty.
class PlayerPrefs {
public:
    // The default file: $FERRIS_PARK_DATA, else $XDG_DATA_HOME/ferris-park, else
    // ~/.local/share/ferris-park, with "prefs.txt" inside.
    static std::string DefaultPath();
    // The store at DefaultPath(), read when first asked for (again if the path changes).
    static PlayerPrefs& Shared();

    explicit PlayerPrefs(std::string path);

    std::optional<int> GetInt(const std::string& key) const;
    int GetInt(const std::string& key, int fallback) const { return GetInt(key).value_or(fallback); }
    // Writes through at once. False when the file could not be written; the value is kept in memory.
    bool SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const { return _values.count(key) != 0; }
    const std::string& Path() const { return _path; }

private:
    void Load();
    bool Save() const;

    std::string _path;
    std::map<std::string, int> _values;
};

}  // namespace engine
