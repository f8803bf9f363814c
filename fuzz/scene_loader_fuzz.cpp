#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "SceneTrial.h"
#include "engine/core/Log.h"
#include "game/GameComponents.h"

// Feeds each input to the scene loader as a scene document and plays what loads for a few frames,
// so faults in creation and start hooks show up too. Text that is not JSON is no news: the
// parser's own errors are reported before the loader ever sees a document.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    RegisterGameComponents();
    engine::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) return 0;
    SceneTrial::Run(document);
    return 0;
}
