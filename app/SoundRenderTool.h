#pragma once

#include <string>
#include <vector>

#include "engine/audio/SoundRecipe.h"
#include "engine/core/DurableFile.h"
#include "engine/core/Status.h"

// `ferris-park tool sounds RECIPES DIR`: renders every sound of a recipes file as the game does and
// writes each to DIR/NAME.wav (16-bit mono), so a designer can listen to and measure a change
// without playing. Returns 0 with one line per file on stdout, or 2 with one line on stderr.
int RunSoundRenderTool(const std::string& recipesPath, const std::string& directory);

// Writes the recipes' WAVs into directory, all or none: every file is written and synced under a
// temporary name before the first replaces anything, so a full disk leaves the old WAVs as they were.
// An output that would replace the recipes file or the stage store is refused before anything is
// written. Returns the paths written with their lengths in seconds; should a rename fail after others
// succeeded, the error names the ones already in place.
struct WrittenSound {
    std::string path;
    double seconds;
};
engine::Result<std::vector<WrittenSound>> WriteSoundFiles(const std::vector<engine::SoundRecipe>& recipes,
                                                          const std::string& recipesPath,
                                                          const std::string& directory,
                                                          engine::DurableFile::WriteCall write = nullptr);
