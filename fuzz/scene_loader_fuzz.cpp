#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

#include "JsonMutator.h"
#include "SceneTrial.h"
#include "engine/assets/JsonDepth.h"
#include "engine/assets/LoadError.h"
#include "game/GameComponents.h"

// Feeds each input to the scene loader as a scene document and plays what loads for a few frames,
// so faults in creation and start hooks show up too. Text that is not JSON is no news: the
// parser's own errors are reported before the loader ever sees a document.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    RegisterGameComponents();
    return 0;
}

namespace {
// As the game reads a scene file: text nested too deep is turned away before it is parsed.
bool Parse(const uint8_t* data, size_t size, nlohmann::json& document) {
    try {
        document = engine::ParseJsonText({reinterpret_cast<const char*>(data), size}, "fuzz input");
    } catch (const engine::LoadError&) {
        return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json document;
    if (!Parse(data, size, document)) return 0;
    SceneTrial::Run(document);
    return 0;
}

// Mostly edits of the document's values; now and then plain byte mutations, for the odd text.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    nlohmann::json document;
    if (!Parse(data, size, document) || seed % 16 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    JsonMutator mutator(seed);
    for (unsigned int edits = 1 + seed / 16 % 3; edits > 0; --edits) mutator.Mutate(document);
    std::string text = document.dump();
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}
