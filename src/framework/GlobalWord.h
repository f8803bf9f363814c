#pragma once

#include <string>

// Deployment settings of the framework. The attribution API key is a secret: it comes from the
// environment (FERRIS_ATTRIBUTION_API_KEY) or from the file named by FERRIS_ATTRIBUTION_KEY_FILE,
// never from the source, and is never logged or shown.
class GlobalWord {
public:
    // Empty when no key is configured or the configured text is not 32 upper-case letters and digits.
    static std::string ATTRIBUTION_API_KEY();
    static bool IsValidApiKey(const std::string& key);
};

class GlobalPlayerPrefKey {
public:
    static constexpr const char* CurrentStageNum = "Ingame";
    // Stage numbers a store may hold; anything else is damage and reads as stage 1.
    static constexpr int FirstStageNum = 1;
    static constexpr int LastStageNum = 100;
};
