#pragma once

#include <nlohmann/json.hpp>
#include <string>

// Reads a recipes document as the game does, renders every sound at the game's rate, encodes each as
// the sound tool's WAV and mixes them together at several pitches. A document must either be
// rejected with a LoadError or give sounds that hold the mixer's promises: every sample finite and
// within full scale. The recipes' fuzzer and its regression cases hold it to that.
class SoundRecipeTrial {
public:
    struct Outcome {
        std::string error;  // why the document was rejected; empty when it was read
        std::string fault;  // what a rendered sound or the mix broke; empty when nothing
        size_t sounds = 0;
    };

    static Outcome Run(const nlohmann::json& document);
};
