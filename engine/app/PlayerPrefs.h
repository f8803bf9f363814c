#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

// A persistent store of integers by text key: one small text file in the user's data folder.
// Every change is written through at once, under a lock beside the file ("prefs.txt.lock"): the
// file is read again, the changed key set into it and the whole written durably (see DurableFile),
// so two games sharing the store keep each other's keys, and a crash, a kill or a power cut leaves
// the old or the new contents. Temporary files of writers that were killed are removed when the
// store is opened. A file that cannot be read as the store is set aside under a name of its own
// (".corrupt", then ".corrupt.2", ...) and the store starts empty. A store path that is not a
// regular file (a FIFO, a folder, a symbolic link) is left alone and reported by OpenError().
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
    // Why the store's file cannot be used, or empty; values then live in memory only.
    const std::string& OpenError() const { return _openError; }
    // Reads the file again, for when another game changed it (the browser's other tabs).
    void Reread();

    // For two writers that both started from the store text `base`: `theirs` with the keys that
    // `mine` changed from `base` as `mine` has them. None when a text is not a store ("" is an empty one).
    static std::optional<std::string> MergeTexts(const std::string& base, const std::string& mine,
                                                 const std::string& theirs);

private:
    // Reads the file into _values; with the lock held.
    void Reload();
    void SetAside();
    void RemoveDeadWritersFiles() const;
    bool Save() const;

    std::string _path;
    std::string _openError;
    std::map<std::string, int> _values;
    std::map<std::string, int> _unsaved;  // set while the file could not be written; kept over reloads
};

}  // namespace engine
