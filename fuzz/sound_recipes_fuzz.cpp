#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "JsonFuzzInput.h"
#include "SoundRecipeTrial.h"

// Feeds each input to the sound recipe reader as a recipes file and renders and mixes what it reads,
// as the game does at start and `tool sounds` does for a designer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json document;
    if (!fuzz::Parse(data, size, document)) return 0;
    const SoundRecipeTrial::Outcome outcome = SoundRecipeTrial::Run(document);
    if (!outcome.fault.empty()) {
        std::fprintf(stderr, "sound recipes: %s\n", outcome.fault.c_str());
        std::abort();
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    return fuzz::MutateJson(data, size, maxSize, seed);
}
