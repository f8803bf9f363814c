/*
 * Maps a resource path to a file under the asset root and shares one parsed template per file
 * within a world. LoadTemplate gets its file name from FilePath, which takes the folder from Root,
 * and keeps the result in the world's ParsedFiles.
 */
#include "engine/assets/Resources.h"

#include <filesystem>
#include <map>

#include "engine/assets/AssetFolder.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/AppServices.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Templates are immutable, so one per file serves every lookup in the world.
struct ParsedFiles {
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> byFile;
};
}  // namespace

const std::string& Resources::Root(World& world) {
    AppServices& services = world.GetAppServices();
    // The default folder is looked up on first need and then stored, so a root set earlier takes
    // precedence.
    if (services.AssetRoot().empty()) services.SetAssetRoot(DefaultAssetFolder());
    return services.AssetRoot();
}

std::string Resources::FilePath(World& world, std::string_view resourcePath, std::string_view extension) {
    std::filesystem::path relative{std::string(resourcePath)};
    if (resourcePath.empty() || relative.is_absolute()) return {};
    // Compares whole path parts: "a/../b" is refused, while "a..b/c" passes. An empty result means
    // refused, which LoadTemplate turns into null.
    for (const auto& part : relative)
        if (part == "..") return {};
    return Root(world) + "/" + std::string(resourcePath) + std::string(extension);
}

std::shared_ptr<const Template> Resources::LoadTemplate(World& world, std::string_view resourcePath) {
    std::string file = FilePath(world, resourcePath, ".prefab.json");
    if (file.empty()) return nullptr;
    auto& parsed = world.Registry<ParsedFiles>().byFile;
    auto it = parsed.find(file);
    if (it == parsed.end()) {
        // A name the file system rejects (too long, say) finds no template, as a missing file does.
        std::error_code error;
        // A miss is not remembered, so a file created later is found by the next call.
        if (!std::filesystem::is_regular_file(file, error)) return nullptr;
        auto document = std::make_shared<const nlohmann::json>(SceneLoader::ReadJsonFile(file));
        it = parsed
                 .emplace(file,
                          std::make_shared<const Template>(std::string(resourcePath), std::move(document)))
                 .first;
    }
    return it->second;
}

void Resources::ForgetParsedFiles(World& world) {
    // Templates still held elsewhere live on through their shared_ptr; the next LoadTemplate reads
    // the file again and returns a new object.
    world.Registry<ParsedFiles>().byFile.clear();
}

}  // namespace engine
