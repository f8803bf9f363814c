#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// A persistent store of integers by text key: one small text file in the player's data folder.
// Every change is written through at once, under a lock beside the file ("prefs.txt.lock"): the
// file is read again, the changed key set into it and the whole written durably (see DurableFile),
// so two games sharing the store keep each other's keys, and a crash, a kill or a power cut leaves
// the old or the new contents. Temporary files of writers that were killed are removed when the
// store is opened.
//
// Nothing about the store stops the game; what goes wrong is said in one line (Notices(), and the
// engine's log):
// - a damaged file (cut short, a line that is not a value and a key, larger than MaxBytes) is set
//   aside under a name of its own (".corrupt", then ".corrupt.2", ...) and its readable keys are
//   kept and written back;
// - a file that cannot be read (permissions), a path that is not a regular file (a FIFO, a folder,
//   a symbolic link), a damaged file that cannot be set aside (a read-only folder) or a player
//   without a data folder: the file is left alone and values live in memory for this session only;
// - the lock is waited for at most LockTimeout: a process stopped while holding it delays a write,
//   which is then kept in memory and written with the next one.
class PlayerPrefs {
public:
    // Far above what a game's few settings take; a larger file is damaged.
    static constexpr size_t MaxBytes = 64 * 1024;
    static constexpr int LockTimeoutMilliseconds = 1000;

    // The default file, "prefs.txt" in PlayerDataFolder(); empty when the player has none.
    static std::string DefaultPath();
    // The store at DefaultPath(), read when first asked for (again if the path changes).
    static PlayerPrefs& Shared();

    // An empty path keeps the values in memory only.
    explicit PlayerPrefs(std::string path);

    std::optional<int> GetInt(const std::string& key) const;
    int GetInt(const std::string& key, int fallback) const { return GetInt(key).value_or(fallback); }
    // A stored value outside [lowest, highest] is not used: fallback is, and the store says so once.
    int GetInt(const std::string& key, int fallback, int lowest, int highest) const;
    // Writes through at once. False when the file could not be written; the value is kept in memory.
    bool SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const { return _values.count(key) != 0; }
    const std::string& Path() const { return _path; }
    // The store's file is left alone and values live in memory for this session only.
    bool InMemoryOnly() const { return _inMemoryOnly; }
    // Every line said about the store, in order.
    const std::vector<std::string>& Notices() const { return _notices; }
    // Reads the file again, for when another game changed it (the browser's other tabs). Values set
    // here and not yet written stay as set.
    void Reread();

    // For two writers that both started from the store text `base`: `theirs` with the keys that
    // `mine` changed from `base` as `mine` has them. None when a text is not a whole store ("" is an
    // empty one) or the merged store would be larger than MaxBytes: the later write then wins.
    static std::optional<std::string> MergeTexts(const std::string& base, const std::string& mine,
                                                 const std::string& theirs);

private:
    // Reads the file into _values; `locked` when this process holds the store's lock. Empty when
    // the file can be used, else why not ("is a folder, not a regular file").
    std::string Reload(bool locked);
    std::string SetAside(const std::string& damage, bool locked);
    void RemoveDeadWritersFiles() const;
    bool Save() const;
    void Say(const std::string& line) const;

    std::string _path;
    bool _inMemoryOnly = false;
    std::map<std::string, int> _values;
    std::map<std::string, int> _unsaved;  // set while the file could not be written; kept over reloads
    mutable std::vector<std::string> _notices;
    mutable std::set<std::string> _said;
};

}  // namespace engine
