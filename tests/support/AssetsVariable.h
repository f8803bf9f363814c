#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

// Sets or clears FERRIS_PARK_ASSETS, the program's default asset folder, while it lives and puts
// the old value back: for a test whose program parts (a tool, a scene trial) make worlds of their
// own, which read the folder from there.
class AssetsVariable {
public:
    explicit AssetsVariable(const char* value) {
        if (const char* old = std::getenv(Name)) _old = old;
        if (value)
            ::setenv(Name, value, 1);
        else
            ::unsetenv(Name);
    }
    ~AssetsVariable() {
        if (_old)
            ::setenv(Name, _old->c_str(), 1);
        else
            ::unsetenv(Name);
    }
    AssetsVariable(const AssetsVariable&) = delete;
    AssetsVariable& operator=(const AssetsVariable&) = delete;

private:
    static constexpr const char* Name = "FERRIS_PARK_ASSETS";
    std::optional<std::string> _old;
};
