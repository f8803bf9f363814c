#pragma once

namespace engine {

// Which GLSL the shaders are compiled as; the shader bodies are written to suit both.
enum class GlslDialect { Desktop330, Es300 };

}  // namespace engine
