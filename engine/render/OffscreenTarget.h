#pragma once

#include <glm/vec2.hpp>

namespace engine {

// A framebuffer object to render into without a window. With samples > 1 it renders multisampled and
// Resolve() copies the finished frame into a plain buffer that glReadPixels can read. Needs a current
// GL context for its whole life.
class OffscreenTarget {
public:
    OffscreenTarget(glm::ivec2 size, int samples);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    glm::ivec2 Size() const { return _size; }
    int Samples() const { return _samples; }
    void Resize(glm::ivec2 size);
    void BindForDrawing() const;
    // Leaves the resolved frame bound as the read framebuffer.
    void Resolve() const;

private:
    struct Buffers {
        unsigned int framebuffer = 0;
        unsigned int color = 0;
        unsigned int depth = 0;
    };
    static Buffers CreateBuffers(glm::ivec2 size, int samples, bool withDepth);
    static void DestroyBuffers(Buffers& buffers);
    void Create();
    void Destroy();

    glm::ivec2 _size;
    int _samples;
    Buffers _draw;
    Buffers _resolved;  // empty unless multisampled
};

}  // namespace engine
