/*
 * Keeps a run from writing over its own inputs or sending two outputs to one file.
 * CheckOutputPaths collects what the run reads through Inputs, then compares each requested output
 * with those files and with the outputs listed before it. NameTheSameFile decides each pair, by
 * file identity or, failing that, by the text Normalised makes of the paths.
 */
#include "OutputPaths.h"

#include <sys/stat.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "ParkSaveFile.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/assets/Resources.h"
#include "engine/nav/NavMeshBakeFile.h"

namespace {
struct NamedPath {
    std::string what;
    std::string path;
};

// weakly_canonical resolves links in the part of the path that exists and tidies the rest, so in a
// plain folder /work both "new/../r.json" and "r.json" become /work/r.json. If it fails, the path
// is tidied by its text alone.
std::string Normalised(const std::string& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
    if (error) return std::filesystem::absolute(path).lexically_normal().string();
    return full.string();
}

std::vector<NamedPath> Inputs(const LaunchOptions& options) {
    std::vector<NamedPath> inputs = {
        {"the scene being played", options.scenePath},
        {"the scene's navigation bake", engine::NavMeshBakeFile::PathFor(options.scenePath)},
        {"the stage store", engine::PlayerPrefs::DefaultPath()},
    };
    // A window keeps the player's own park unless --save names another.
    if (options.savePath.empty() && !options.headless) inputs.push_back({"the saved park", ParkSaveFile::DefaultPath()});
    // The error-code forms keep an unreadable folder from throwing: the walk just ends, and the
    // entries found so far stay.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(engine::Resources::Root(), error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored))
            inputs.push_back({"a file of the game's assets", it->path().string()});
    }
    return inputs;
}
}  // namespace

bool NameTheSameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    // stat follows symbolic links, so a link and its target give the same pair of numbers. If
    // either call fails there is no identity to compare, and the texts decide.
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return Normalised(a) == Normalised(b);
}

engine::Status CheckOutputPaths(const LaunchOptions& options) {
    const std::pair<const char*, const std::string*> outputs[] = {{"--report", &options.reportPath},
                                                                  {"--trace", &options.tracePath},
                                                                  {"--chart", &options.chartPath},
                                                                  {"--screenshot", &options.screenshotPath},
                                                                  {"--record", &options.recordPath},
                                                                  {"--save", &options.savePath}};
    std::vector<NamedPath> inputs;
    bool anyOutput = false;
    for (const auto& [name, path] : outputs) anyOutput = anyOutput || !path->empty();
    // Listing the inputs walks the whole asset folder, so a run without outputs skips it.
    if (anyOutput) inputs = Inputs(options);
    std::erase_if(inputs, [](const NamedPath& input) { return input.path.empty(); });
    for (size_t i = 0; i < std::size(outputs); ++i) {
        const auto& [name, path] = outputs[i];
        if (path->empty()) continue;
        for (const NamedPath& input : inputs)
            if (NameTheSameFile(*path, input.path))
                return engine::Status::Fail(std::string(name) + ": " + *path + " is " + input.what +
                                            "; refusing to overwrite it");
        // Looking only at earlier outputs meets each pair once: for --report x --trace x the
        // failure comes at --trace and names --report.
        for (size_t j = 0; j < i; ++j)
            if (!outputs[j].second->empty() && NameTheSameFile(*path, *outputs[j].second))
                return engine::Status::Fail(std::string(name) + ": " + *path + " is also the file of " +
                                            outputs[j].first);
    }
    return engine::Status::Ok();
}
