#pragma once

#include <optional>
#include <string>

#include "engine/core/Status.h"
#include "game/SavedPark.h"

// The file a park is saved in: "park.json" in the player's data folder (beside the stage store;
// FERRIS_PARK_DATA moves both; in the browser the folder lives in IndexedDB), or the file --save
// names. Written whole through the durable writer and made to survive the program (PersistStorage).
class ParkSaveFile {
public:
    // PlayerDataFolder()/park.json; empty when the player has no data folder.
    static std::string DefaultPath();

    explicit ParkSaveFile(std::string path) : _path(std::move(path)) {}
    const std::string& Path() const { return _path; }

    // What was found at the path.
    struct Found {
        std::optional<SavedPark> saved;  // a save whose document reads
        std::string damage;  // what is wrong with what is there (to set aside), or empty
        std::string unreadable;  // why a file that is there cannot be read (left alone), or empty
    };
    Found Read() const;
    // Moves what is at the path to a new name beside it (".corrupt", ".corrupt.2", ...); the name.
    engine::Result<std::string> SetAside() const;
    // Creates the folder first when it is the player's own.
    engine::Status Write(const SavedPark& saved, bool createFolder) const;

private:
    std::string _path;
};
