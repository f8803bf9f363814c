/*
 * Draws a scene into buffers of its own size and then stretches the result over the screen. Begin
 * remembers the caller's framebuffer, rebuilds the buffers if the size changed and binds the one
 * to draw into. End resolves multisampling into a texture when there is any, then draws that
 * texture into the remembered framebuffer, so it depends on the Begin before it.
 */
#include "engine/render/ScaledSceneTarget.h"

#include <algorithm>
#include <glm/common.hpp>
#include <stdexcept>
#include <string>

#include "engine/render/GlApi.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {
// Attaches the new buffer to whichever framebuffer is bound, so the caller must bind the right one
// first, and must delete the returned name. One sample is requested as 0, GL's value for storage
// without multisampling, to match the plain texture it is combined with.
unsigned int Renderbuffer(GLenum format, int samples, glm::ivec2 size, GLenum attachment) {
    unsigned int buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, format, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

void CheckComplete() {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("scaled scene framebuffer incomplete: status " + std::to_string(status));
}
}  // namespace

ScaledSceneTarget::ScaledSceneTarget(GlslDialect dialect, int samples)
    : _upscale(std::make_unique<ShaderProgram>(dialect, ShaderSources::UpscaleVertex(),
                                               ShaderSources::UpscaleFragment())) {
    int maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 samples where the driver allows 4 gives 4, and asking for 0 gives 1. The inner
    // max keeps the upper bound from dropping below the lower one, which clamp does not allow.
    _samples = std::clamp(samples, 1, std::max(maxSamples, 1));
    glGenVertexArrays(1, &_emptyVertexArray);
}

ScaledSceneTarget::~ScaledSceneTarget() {
    Destroy();
    glDeleteVertexArrays(1, &_emptyVertexArray);
}

void ScaledSceneTarget::Create(glm::ivec2 size) {
    _size = size;
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and GL's default minifying filter expects mipmaps, so
    // without this it could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &_textureFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _textureFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    if (_samples > 1) {
        // Checked now because the next framebuffer takes over the binding, and the final check
        // sees only the bound one.
        CheckComplete();
        glGenFramebuffers(1, &_sceneFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _sceneFramebuffer);
        _sceneColor = Renderbuffer(GL_RGBA8, _samples, size, GL_COLOR_ATTACHMENT0);
    }
    // Depth goes to the framebuffer still bound: the multisampled one, or the texture's own when
    // there is one sample. The resolve copies colour only, so the texture's framebuffer needs no
    // depth in the first case.
    _sceneDepth = Renderbuffer(GL_DEPTH24_STENCIL8, _samples, size, GL_DEPTH_STENCIL_ATTACHMENT);
    CheckComplete();
}

void ScaledSceneTarget::Destroy() {
    if (_sceneFramebuffer) glDeleteFramebuffers(1, &_sceneFramebuffer);
    if (_sceneColor) glDeleteRenderbuffers(1, &_sceneColor);
    if (_sceneDepth) glDeleteRenderbuffers(1, &_sceneDepth);
    if (_textureFramebuffer) glDeleteFramebuffers(1, &_textureFramebuffer);
    if (_texture) glDeleteTextures(1, &_texture);
    // Zeroed names make a second Destroy harmless, and a zero size can never match a size from
    // Begin, which is at least 1 by 1.
    _sceneFramebuffer = _sceneColor = _sceneDepth = _textureFramebuffer = _texture = 0;
    _size = {0, 0};
}

void ScaledSceneTarget::Begin(glm::ivec2 size) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_outerFramebuffer);
    size = glm::max(size, glm::ivec2(1));
    if (size != _size) {
        Destroy();
        Create(size);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _samples > 1 ? _sceneFramebuffer : _textureFramebuffer);
}

void ScaledSceneTarget::End(glm::ivec2 screen) {
    if (_samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _textureFramebuffer);
        // GL requires equal rectangles when resolving multisampled buffers, so this copy keeps the
        // size and the stretch is a separate draw.
        glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned int>(_outerFramebuffer));
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _upscale->Use();
    // The sampler uniform is not set here; it keeps its initial value of 0, which is this texture
    // unit.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBindVertexArray(_emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
