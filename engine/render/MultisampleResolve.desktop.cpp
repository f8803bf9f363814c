/*
 * Resolves a multisampled colour texture by drawing one triangle with a shader built for a fixed
 * sample count. The caller makes the texture with AttachColorTexture while its framebuffer is
 * bound, renders into it, binds the destination and calls Draw, and later hands the texture to
 * DeleteColorTexture. The texture's sample count should match the one given to ForCurrentContext.
 */
#include "engine/render/MultisampleResolve.h"

#include "engine/render/GlApi.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"

namespace engine {

std::unique_ptr<MultisampleResolve> MultisampleResolve::ForCurrentContext(int samples) {
    if (!GlIsDesktop() || GlVersion() < 32) return nullptr;
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<MultisampleResolve>(new MultisampleResolve(samples));
}

MultisampleResolve::MultisampleResolve(int samples) {
    _gl.program = std::make_unique<ShaderProgram>(GlslDialect::Desktop330, ShaderSources::FullScreenVertex(),
                                                  ShaderSources::MultisampleResolveFragment(samples));
    glGenVertexArrays(1, &_gl.emptyVertexArray);
}

MultisampleResolve::~MultisampleResolve() {
    glDeleteVertexArrays(1, &_gl.emptyVertexArray);
}

unsigned int MultisampleResolve::AttachColorTexture(glm::ivec2 size, int samples) const {
    unsigned int texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
    // GL_TRUE asks for fixed sample locations, which GL requires of a texture that shares a
    // framebuffer with multisampled renderbuffers.
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, size.x, size.y, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, texture, 0);
    return texture;
}

void MultisampleResolve::DeleteColorTexture(unsigned int texture) const {
    glDeleteTextures(1, &texture);
}

void MultisampleResolve::Draw(unsigned int colorTexture, glm::ivec2 size) const {
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // A colour mask left by an earlier pass would otherwise keep channels from being written.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    _gl.program->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, colorTexture);
    glBindVertexArray(_gl.emptyVertexArray);
    // No vertex attributes are supplied, so the vertex shader has to place the three corners
    // itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
}

}  // namespace engine
