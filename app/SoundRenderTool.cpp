/*
 * Turns a recipes file into one WAV per sound, replacing files only once the whole set is ready.
 * WriteSoundFiles derives the paths, has CheckOutputs vet them, then works in two passes: the
 * first renders and completes each file, the second commits them in recipe order. The recipes,
 * paths, files and results share one index throughout. RunSoundRenderTool wraps this with reading
 * the recipes and reporting to the console.
 */
#include "SoundRenderTool.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <set>

#include "OutputPaths.h"
#include "ToolSupport.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/assets/LoadError.h"
#include "engine/audio/SoundRecipeReader.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/MessageText.h"

namespace {
// Sound names are free text; file names keep letters, digits, spaces, '-' and '_'.
std::string FileNameOf(const std::string& sound) {
    std::string name;
    // The unsigned char matters, since isalnum is undefined for negative values. The mapping goes
    // byte by byte: "pop/1!" becomes "pop_1_", and in the C locale a two-byte UTF-8 letter becomes
    // two underscores.
    for (unsigned char c : sound) name += std::isalnum(c) || c == ' ' || c == '-' || c == '_' ? char(c) : '_';
    // A sound without a name is written to "_.wav" instead of ".wav".
    return name.empty() ? "_" : name;
}

// Checked before anything is written, so no file of this run replaces another of it or an input.
engine::Status CheckOutputs(const std::vector<engine::SoundRecipe>& recipes, const std::string& recipesPath,
                            const std::vector<std::string>& paths) {
    const std::pair<const char*, std::string> inputs[] = {
        {"the recipes file", recipesPath}, {"the stage store", engine::PlayerPrefs::DefaultPath()}};
    std::set<std::string> names;
    for (size_t i = 0; i < recipes.size(); ++i) {
        // Compares the mapped names, not the sounds' own: "a/b" and "a:b" differ, yet both map to
        // "a_b", so the second is refused.
        if (!names.insert(FileNameOf(recipes[i].name)).second)
            return engine::Status::Fail(recipesPath + ": two sounds would both be written to " +
                                        FileNameOf(recipes[i].name) + ".wav");
        for (const auto& [what, input] : inputs)
            if (NameTheSameFile(paths[i], input))
                return engine::Status::Fail(paths[i] + " is " + what + "; refusing to overwrite it");
    }
    return engine::Status::Ok();
}

std::string Listed(const std::vector<WrittenSound>& written) {
    std::string list;
    for (const WrittenSound& sound : written) list += (list.empty() ? "" : ", ") + sound.path;
    return list;
}
}  // namespace

engine::Result<std::vector<WrittenSound>> WriteSoundFiles(const std::vector<engine::SoundRecipe>& recipes,
                                                          const std::string& recipesPath,
                                                          const std::string& directory,
                                                          engine::DurableFile::WriteCall write) {
    std::vector<std::string> paths;
    for (const engine::SoundRecipe& recipe : recipes)
        paths.push_back(directory + "/" + FileNameOf(recipe.name) + ".wav");
    if (const engine::Status fine = CheckOutputs(recipes, recipesPath, paths); !fine) return fine;
    // Until every file is complete nothing is replaced; the ones made so far go with a failure.
    std::vector<std::unique_ptr<engine::DurableFile>> files;
    std::vector<WrittenSound> written;
    for (size_t i = 0; i < recipes.size(); ++i) {
        const engine::AudioClip clip = engine::SoundSynth::Render(recipes[i]);
        auto file = std::make_unique<engine::DurableFile>();
        if (const engine::Status opened = file->Open(paths[i], write); !opened) return opened;
        file->Write(engine::EncodeWav(clip));
        if (const engine::Status completed = file->Complete(); !completed) return completed;
        // Only completed files get here; an early return above destroys those already collected
        // before any was committed.
        files.push_back(std::move(file));
        // Recorded ahead of the commit, so this list says what is in place only once the loop
        // below has finished.
        written.push_back({paths[i], clip.Seconds()});
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (const engine::Status committed = files[i]->Commit(); !committed) {
            // Commits run in order, so a failure at index i leaves exactly the first i files in
            // place. If the third of five fails, i is 2 and the message lists the first two paths.
            const std::vector<WrittenSound> before(written.begin(), written.begin() + static_cast<long>(i));
            return engine::Status::Fail(committed.Error() + (before.empty()
                                                                 ? "; nothing was written"
                                                                 : "; written before it: " + Listed(before)));
        }
    return written;
}

int RunSoundRenderTool(const std::string& recipesPath, const std::string& directory) {
    std::vector<engine::SoundRecipe> recipes;
    try {
        recipes = engine::SoundRecipeReader::ReadFile(recipesPath);
    } catch (const engine::LoadError& error) {
        return FailWithOneLine(error.what());
    }
    const engine::Result<std::vector<WrittenSound>> written =
        WriteSoundFiles(recipes, recipesPath, directory);
    if (!written) return FailWithOneLine(written.Error());
    // Printed after the last commit, so a failed run puts no sound on stdout.
    for (const WrittenSound& sound : *written)
        std::printf("%s: %.3f s\n", engine::EscapeForMessage(sound.path).c_str(), sound.seconds);
    return 0;
}
