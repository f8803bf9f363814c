#pragma once

#include <string>

#include "engine/core/Log.h"

namespace engine {

// The program's settings and services as one world sees them; game code may change them while
// running. Nothing here is shared with another world.
class AppServices {
public:
    // Frames per second the window loop aims at; 0 or less means as fast as the display allows.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }

    // The folder of the shipped scenes and templates the world reads (see Resources); empty until
    // set or first used, when it becomes the program's default folder.
    const std::string& AssetRoot() const { return _assetRoot; }
    void SetAssetRoot(std::string folder) { _assetRoot = std::move(folder); }

    // The folder of the player's own files the world keeps (its stage store, its saved park); empty
    // until set, when the program's folder is used (see PlayerDataFolder).
    const std::string& PlayerFolder() const { return _playerFolder; }
    void SetPlayerFolder(std::string folder) { _playerFolder = std::move(folder); }

    // The engine's diagnostic output for this world.
    Log& GetLog() { return _log; }
    const Log& GetLog() const { return _log; }

private:
    int _targetFrameRate = 0;
    std::string _assetRoot;
    std::string _playerFolder;
    Log _log;
};

}  // namespace engine
