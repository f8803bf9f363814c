#pragma once

#include <glm/vec2.hpp>
#include <memory>

namespace engine {

class MultisampleResolve;

// A framebuffer object to render into without a window. With samples > 1 it renders multisampled and
// Resolve() copies the finished frame into a plain buffer that glReadPixels can read: by a shader of
// its own on desktop GL (see MultisampleResolve), by glBlitFramebuffer on GL ES. Needs a current GL
// context for its whole life.
class OffscreenTarget {
public:
    OffscreenTarget(glm::ivec2 size, int samples);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    glm::ivec2 Size() const { return _size; }
    int Samples() const { return _samples; }
    void Resize(glm::ivec2 size);
    // Remakes the buffers with this many samples per pixel (as many as the driver allows).
    void SetSamples(int samples);
    void BindForDrawing() const;
    // Leaves the resolved frame bound as the read framebuffer.
    void Resolve() const;

private:
    struct Buffers {
        unsigned int framebuffer = 0;
        unsigned int color = 0;  // a renderbuffer, or the resolve's texture
        unsigned int depth = 0;
    };
    // Given a resolve, the colour buffer is its texture; destroyed with the same resolve.
    static Buffers CreateBuffers(glm::ivec2 size, int samples, bool withDepth,
                                 const MultisampleResolve* resolve);
    static void DestroyBuffers(Buffers& buffers, const MultisampleResolve* resolve);
    void Create();
    void Destroy();
    void ChooseSamples(int samples);

    glm::ivec2 _size;
    int _samples;
    Buffers _draw;
    Buffers _resolved;  // empty unless multisampled
    std::unique_ptr<MultisampleResolve> _resolve;  // null where the blit resolves
};

}  // namespace engine
