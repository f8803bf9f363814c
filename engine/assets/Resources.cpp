/*
 * Turns resource paths into files under one root folder and hands out parsed templates, reading
 * each file once until the cache is cleared. LoadTemplate gets the full path from FilePath and
 * uses it as the cache key. Changing the root also empties the cache.
 */
#include "engine/assets/Resources.h"

#include <filesystem>
#include <map>

#include "engine/assets/AssetFolder.h"
#include "engine/assets/SceneLoader.h"

namespace engine {
namespace {
// Created on first use, so it is ready even when called during the initialization of other
// statics.
std::string& RootDirectory() {
    static std::string root = DefaultAssetFolder();
    return root;
}

// Templates are immutable, so one per file serves every lookup.
std::map<std::string, std::shared_ptr<const Template>, std::less<>>& ParsedFiles() {
    static std::map<std::string, std::shared_ptr<const Template>, std::less<>> files;
    return files;
}
}  // namespace

void Resources::SetRoot(std::string directory) {
    RootDirectory() = std::move(directory);
    ForgetParsedFiles();
}

const std::string& Resources::Root() {
    return RootDirectory();
}

// An empty result means the path was refused. Only a whole ".." part is refused, so "a..b" is
// accepted.
std::string Resources::FilePath(std::string_view resourcePath, std::string_view extension) {
    std::filesystem::path relative{std::string(resourcePath)};
    if (resourcePath.empty() || relative.is_absolute()) return {};
    for (const auto& part : relative)
        if (part == "..") return {};
    return RootDirectory() + "/" + std::string(resourcePath) + std::string(extension);
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view resourcePath) {
    std::string file = FilePath(resourcePath, ".prefab.json");
    if (file.empty()) return nullptr;
    auto& parsed = ParsedFiles();
    auto it = parsed.find(file);
    if (it == parsed.end()) {
        // A name the file system rejects (too long, say) finds no template, as a missing file does.
        std::error_code error;
        // A miss is not cached, so a file added later is found.
        if (!std::filesystem::is_regular_file(file, error)) return nullptr;
        // If reading throws, nothing has been stored yet and the next call tries again.
        auto document = std::make_shared<const nlohmann::json>(SceneLoader::ReadJsonFile(file));
        it = parsed
                 .emplace(file,
                          std::make_shared<const Template>(std::string(resourcePath), std::move(document)))
                 .first;
    }
    return it->second;
}

void Resources::ForgetParsedFiles() {
    // Callers still holding a template keep it alive through their shared_ptr.
    ParsedFiles().clear();
}

}  // namespace engine
