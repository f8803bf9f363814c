#include "framework/GlobalWord.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

std::string GlobalWord::ATTRIBUTION_API_KEY() {
    std::string key;
    if (const char* fromEnvironment = std::getenv("FERRIS_ATTRIBUTION_API_KEY")) {
        key = fromEnvironment;
    } else if (const char* file = std::getenv("FERRIS_ATTRIBUTION_KEY_FILE")) {
        std::ifstream in(file);
        std::getline(in, key);
    }
    return IsValidApiKey(key) ? key : std::string();
}

bool GlobalWord::IsValidApiKey(const std::string& key) {
    return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}
