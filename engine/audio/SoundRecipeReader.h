#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

// Reads a file of sound recipes a designer edits:
//   {"sounds": {"coin": {"peak": 0.6, "layers": [{"wave": "square", "from": 988, "to": 1319,
//     "attack": 0.002, "hold": 0.04, "release": 0.2}]}}}
// A layer with "notes" (names such as "C5 E5 G5", "-" for a rest) becomes one layer per note,
// `step` seconds apart. Unknown keys and out-of-range values are load errors that name the file,
// the sound, the layer and the field.
class SoundRecipeReader {
public:
    static std::vector<SoundRecipe> ReadFile(const std::string& path);
    static std::vector<SoundRecipe> Parse(const nlohmann::json& document, const std::string& file);
    // The frequency of a note name ("A4" = 440 Hz, "C#5", "Bb3"); 0 when it is no note.
    static float NoteHz(const std::string& note);
};

}  // namespace engine
