#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "JsonMutator.h"
#include "engine/assets/JsonDepth.h"
#include "engine/assets/LoadError.h"

// What the fuzzers of JSON files share: inputs parsed as the program reads its files, and mutations
// that mostly edit a document's values.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzz {

// As the game reads a file: text nested too deep is turned away before it is parsed. Text that is
// not JSON is no news: the parser's own errors are reported before a reader ever sees a document.
inline bool Parse(const uint8_t* data, size_t size, nlohmann::json& document) {
    try {
        document = engine::ParseJsonText({reinterpret_cast<const char*>(data), size}, "fuzz input");
    } catch (const engine::LoadError&) {
        return false;
    }
    return true;
}

// Mostly edits of the document's values; now and then plain byte mutations, for the odd text.
inline size_t MutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    nlohmann::json document;
    if (!Parse(data, size, document) || seed % 16 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    JsonMutator mutator(seed);
    for (unsigned int edits = 1 + seed / 16 % 3; edits > 0; --edits) mutator.Mutate(document);
    std::string text = document.dump();
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

}  // namespace fuzz
