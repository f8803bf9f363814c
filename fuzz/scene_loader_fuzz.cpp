#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "JsonFuzzInput.h"
#include "SceneTrial.h"
#include "engine/core/Log.h"
#include "game/GameComponents.h"

// Feeds each input to the scene loader as a scene document and plays what loads for a few frames,
// so faults in creation and start hooks show up too.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    RegisterGameComponents();
    engine::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json document;
    if (!fuzz::Parse(data, size, document)) return 0;
    SceneTrial::Run(document);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    return fuzz::MutateJson(data, size, maxSize, seed);
}
