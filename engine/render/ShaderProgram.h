#pragma once

#include <string>
#include <string_view>

#include "engine/core/Status.h"
#include "engine/render/GlslDialect.h"

namespace engine {

// A linked vertex + fragment program. The sources are bodies without a #version line: the dialect's
// prefix (version and default precisions) is put in front, so one body serves desktop GL and GLES.
class ShaderProgram {
public:
    // Compiles and links at once. A driver that refuses the program leaves it failed (see Built),
    // and a failed program draws nothing.
    ShaderProgram(GlslDialect dialect, std::string_view vertexBody, std::string_view fragmentBody);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    static std::string Prefix(GlslDialect dialect);

    // Fine, or the compiler's or linker's log.
    const Status& Built() const { return _built; }

    void Use() const;
    int Uniform(const char* name) const;

private:
    static Result<unsigned int> Compile(unsigned int stage, const std::string& source);
    Status Link(unsigned int vertex, unsigned int fragment);

    unsigned int _program = 0;  // 0 when failed
    Status _built;
};

}  // namespace engine
