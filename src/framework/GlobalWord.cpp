#include "framework/GlobalWord.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/RegularFile.h"

namespace {
constexpr size_t KeyFileMaxBytes = 4096;
}  // namespace

std::string GlobalWord::ATTRIBUTION_API_KEY() {
    std::string key;
    if (const char* fromEnvironment = std::getenv("FERRIS_ATTRIBUTION_API_KEY")) {
        key = fromEnvironment;
    } else if (const char* file = std::getenv("FERRIS_ATTRIBUTION_KEY_FILE")) {
        // A FIFO, a device or a file far longer than a key is refused rather than read.
        if (const engine::Result<std::string> text = engine::ReadRegularFile(file, KeyFileMaxBytes))
            key = text->substr(0, text->find('\n'));
    }
    return IsValidApiKey(key) ? key : std::string();
}

bool GlobalWord::IsValidApiKey(const std::string& key) {
    return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}
