#pragma once

#include "engine/render/FrameStats.h"
#include "engine/render/GlslDialect.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

// Fills whatever no opaque mesh covers with the vertical sky gradient, without writing depth. Needs a
// depth buffer cleared to the far plane.
class SkyPass {
public:
    explicit SkyPass(GlslDialect dialect);
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    // Fine, or why its program could not be built; a failed pass draws nothing.
    const Status& Built() const { return _program.Built(); }
    void Draw(const RenderEnvironment& environment, FrameStats& stats) const;

private:
    ShaderProgram _program;
    int _top;
    int _bottom;
    unsigned int _emptyVertexArray = 0;  // a core profile draws nothing without a bound vertex array
};

}  // namespace engine
