/*
 * Turns each recipe into a WAV file in three passes: read all recipes, check that their file names
 * differ, then render and write one by one. A failure in the first two passes leaves the directory
 * untouched, while one in the last keeps the files already written.
 */
#include "SoundRenderTool.h"

#include <cctype>
#include <cstdio>
#include <set>

#include "ToolSupport.h"
#include "engine/assets/LoadError.h"
#include "engine/audio/SoundRecipeReader.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/DurableFile.h"

namespace {
// Sound names are free text; file names keep letters, digits, spaces, '-' and '_'.
std::string FileNameOf(const std::string& sound) {
    // Works byte by byte, so "Coin/Up!" becomes "Coin_Up_" and a character of several bytes may
    // become several underscores. The unsigned char matters: isalnum is undefined for negative
    // values.
    std::string name;
    for (unsigned char c : sound) name += std::isalnum(c) || c == ' ' || c == '-' || c == '_' ? char(c) : '_';
    return name.empty() ? "_" : name;
}
}  // namespace

int RunSoundRenderTool(const std::string& recipesPath, const std::string& directory) {
    std::vector<engine::SoundRecipe> recipes;
    try {
        recipes = engine::SoundRecipeReader::ReadFile(recipesPath);
    } catch (const engine::LoadError& error) {
        return FailWithOneLine(error.what());
    }
    // Checked before anything is written, so no file of this run is overwritten by another.
    std::set<std::string> names;
    // Different sounds can share a file name: "a/b" and "a:b" both give "a_b", and the second
    // insert then reports false.
    for (const engine::SoundRecipe& recipe : recipes)
        if (!names.insert(FileNameOf(recipe.name)).second)
            return FailWithOneLine(recipesPath + ": two sounds would both be written to " +
                                   FileNameOf(recipe.name) + ".wav");
    for (const engine::SoundRecipe& recipe : recipes) {
        const engine::AudioClip clip = engine::SoundSynth::Render(recipe);
        const std::string path = directory + "/" + FileNameOf(recipe.name) + ".wav";
        if (const engine::Status written = engine::WriteFileDurably(path, engine::EncodeWav(clip)); !written)
            return FailWithOneLine(written.Error());
        std::printf("%s: %.3f s\n", path.c_str(), clip.Seconds());
    }
    return 0;
}
