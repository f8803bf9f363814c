#include "engine/render/SkyPass.h"

#include "engine/render/GlApi.h"
#include "engine/render/ShaderSources.h"

namespace engine {

SkyPass::SkyPass(GlslDialect dialect)
    : _program(dialect, ShaderSources::SkyVertex(), ShaderSources::SkyFragment()),
      _top(_program.Uniform("uTop")),
      _bottom(_program.Uniform("uBottom")) {
    glGenVertexArrays(1, &_emptyVertexArray);
}

SkyPass::~SkyPass() {
    glDeleteVertexArrays(1, &_emptyVertexArray);
}

void SkyPass::Draw(const RenderEnvironment& environment, FrameStats& stats) const {
    _program.Use();
    glUniform3fv(_top, 1, &environment.skyTop.x);
    glUniform3fv(_bottom, 1, &environment.skyBottom.x);
    // The triangle lies on the far plane: it passes only where the depth buffer is still clear.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // Drawn after a mirrored view has turned the winding round, which would cull the triangle.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    stats.drawCalls++;
    stats.triangles++;
}

}  // namespace engine
