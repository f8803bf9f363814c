#pragma once

#include <string>
#include <string_view>

#include "engine/render/GlslDialect.h"

namespace engine {

// A linked vertex + fragment program. The sources are bodies without a #version line: the dialect's
// prefix (version and default precisions) is put in front, so one body serves desktop GL and GLES.
class ShaderProgram {
public:
    // Throws std::runtime_error with the compiler's log when a stage fails to compile or link.
    ShaderProgram(GlslDialect dialect, std::string_view vertexBody, std::string_view fragmentBody);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    static std::string Prefix(GlslDialect dialect);

    void Use() const;
    int Uniform(const char* name) const;

private:
    static unsigned int Compile(unsigned int stage, const std::string& source);

    unsigned int _program = 0;
};

}  // namespace engine
