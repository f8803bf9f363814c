#include "engine/assets/AssetFolder.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

std::string DefaultAssetFolder() {
    if (const char* fromEnvironment = std::getenv("FERRIS_PARK_ASSETS"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without /proc the working folder is the best guess left.
    if (error) return "assets";
    const std::filesystem::path folder = program.parent_path();
    const std::filesystem::path installed = (folder / "../share/ferris-park/assets").lexically_normal();
    const std::filesystem::path beside = folder / "assets";
    if (!std::filesystem::is_directory(installed, error) && std::filesystem::is_directory(beside, error))
        return beside.string();
    // Where an installed program's assets belong: an error about a missing scene names it.
    return installed.string();
}

}  // namespace engine
