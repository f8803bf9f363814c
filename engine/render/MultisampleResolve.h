#pragma once

#include <glm/vec2.hpp>
#include <memory>

namespace engine {

class ShaderProgram;

// Averages the samples of a multisampled colour texture into the bound draw framebuffer with a
// shader of our own. glBlitFramebuffer would do the same, but software GL (llvmpipe) builds its
// resolve shader anew in every process, where a GLSL program comes from its shader cache: in a
// headless launch that compile was a quarter of the time to the first frame. Desktop GL only:
// GLSL ES 3.00 (the browser's) has no multisampled samplers, so there it is never made.
class MultisampleResolve {
public:
    // For `samples` samples per pixel; null where the current context cannot run it.
    static std::unique_ptr<MultisampleResolve> ForCurrentContext(int samples);
    ~MultisampleResolve();
    MultisampleResolve(const MultisampleResolve&) = delete;
    MultisampleResolve& operator=(const MultisampleResolve&) = delete;

    // A multisampled RGBA8 texture, attached as colour 0 of the bound framebuffer.
    unsigned int AttachColorTexture(glm::ivec2 size, int samples) const;
    void DeleteColorTexture(unsigned int texture) const;

    // Leaves the depth test, blending, culling and the scissor test off; the next frame's passes
    // set what they need.
    void Draw(unsigned int colorTexture, glm::ivec2 size) const;

private:
    explicit MultisampleResolve(int samples);

    struct GlObjects {
        std::unique_ptr<ShaderProgram> program;
        unsigned int emptyVertexArray = 0;  // a core profile draws nothing without a bound vertex array
    };
    GlObjects _gl;
};

}  // namespace engine
