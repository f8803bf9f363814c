#pragma once

#include "engine/render/FrameStats.h"

namespace engine {

// A square one unit across, centred on the origin, as a four-corner triangle strip at attribute 0 of
// its own vertex array, with a buffer for per-instance data. The pass that owns it describes its
// instance attributes from slot 1 on and fills the buffer each frame.
class InstancedQuad {
public:
    InstancedQuad();
    ~InstancedQuad();
    InstancedQuad(const InstancedQuad&) = delete;
    InstancedQuad& operator=(const InstancedQuad&) = delete;

    // Binds the vertex array and makes the instance buffer the bound array buffer.
    void Bind() const;
    // Draws count instances with what is bound, and counts them in stats.
    void Draw(int count, FrameStats& stats) const;

private:
    unsigned int _vertexArray = 0;
    unsigned int _cornerBuffer = 0;
    unsigned int _instanceBuffer = 0;
};

}  // namespace engine
