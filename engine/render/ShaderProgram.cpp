/*
 * Turns two shader bodies into a linked program, compiling the vertex stage, then the fragment
 * stage, then linking. The first step to fail ends the sequence, leaves its log in the status and
 * the program name at 0, and the shader objects made so far are deleted.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/GlApi.h"

namespace engine {

namespace {

std::string InfoLog(unsigned int object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating null, so a log of "error" reports 6. At least one
    // character is allocated, and returning through c_str drops the terminator again.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.c_str();
}

}  // namespace

std::string ShaderProgram::Prefix(GlslDialect dialect) {
    // Desktop GLSL accepts precision qualifiers and ignores them, so both dialects share them.
    std::string version = dialect == GlslDialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
    // The version line must come before any other GLSL code, so the prefix goes in front of the
    // body. GLSL ES gives fragment shaders no default float precision, which makes that qualifier
    // necessary there.
    return version + "precision highp float;\nprecision highp int;\n";
}

ShaderProgram::ShaderProgram(GlslDialect dialect, std::string_view vertexBody,
                             std::string_view fragmentBody) {
    std::string prefix = Prefix(dialect);
    const Result<unsigned int> vertex = Compile(GL_VERTEX_SHADER, prefix + std::string(vertexBody));
    if (!vertex) {
        _built = vertex.ToStatus();
        return;
    }
    const Result<unsigned int> fragment = Compile(GL_FRAGMENT_SHADER, prefix + std::string(fragmentBody));
    if (!fragment) {
        glDeleteShader(*vertex);
        _built = fragment.ToStatus();
        return;
    }
    _built = Link(*vertex, *fragment);
}

Status ShaderProgram::Link(unsigned int vertex, unsigned int fragment) {
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // Deleting an attached shader only marks it; GL frees it once the program is deleted, so both
    // outcomes of the link are covered here.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return Status::Ok();
    // The log belongs to the program object and has to be read before that is deleted.
    std::string log = InfoLog(_program, true);
    glDeleteProgram(_program);
    _program = 0;
    return Status::Fail("shader program failed to link: " + log);
}

ShaderProgram::~ShaderProgram() {
    // GL ignores the name 0, so a failed program needs no check.
    glDeleteProgram(_program);
}

Result<unsigned int> ShaderProgram::Compile(unsigned int stage, const std::string& source) {
    unsigned int shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        return Status::Fail(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                            " shader failed to compile: " + log);
    }
    return shader;
}

void ShaderProgram::Use() const {
    glUseProgram(_program);
}

int ShaderProgram::Uniform(const char* name) const {
    // GL gives -1 for a name that is not an active uniform, and setting a uniform at -1 does
    // nothing.
    return glGetUniformLocation(_program, name);
}

}  // namespace engine
