/*
 * Keeps an offscreen colour and depth framebuffer to draw into and, when multisampled, a second
 * single-sample colour one to read from. A frame runs from BindForDrawing through the drawing to
 * Resolve, after which the finished picture is bound for reading. A new size or sample count goes
 * through Destroy and then Create, so the GL names change and the new draw framebuffer ends up
 * bound.
 */
#include "engine/render/OffscreenTarget.h"

#include <algorithm>
#include <glm/common.hpp>
#include <stdexcept>
#include <string>

#include "engine/render/GlApi.h"
#include "engine/render/MultisampleResolve.h"

namespace engine {

OffscreenTarget::OffscreenTarget(glm::ivec2 size, int samples) : _size(glm::max(size, glm::ivec2(1))) {
    ChooseSamples(samples);
    Create();
}

void OffscreenTarget::ChooseSamples(int samples) {
    int maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request for 16 samples where the driver allows 8 gives 8, and 0 gives 1. The inner max is
    // there because std::clamp needs an upper bound no lower than its lower one.
    _samples = std::clamp(samples, 1, std::max(maxSamples, 1));
    _resolve = _samples > 1 ? MultisampleResolve::ForCurrentContext(_samples) : nullptr;
}

void OffscreenTarget::SetSamples(int samples) {
    // Must come before ChooseSamples replaces _resolve: the old colour texture has to be deleted
    // by the resolve that made it.
    Destroy();
    ChooseSamples(samples);
    Create();
}

OffscreenTarget::~OffscreenTarget() {
    Destroy();
}

void OffscreenTarget::Resize(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    // Compared after clamping, so asking a 1x1 target for 0x0 rebuilds nothing.
    if (size == _size) return;
    Destroy();
    _size = size;
    Create();
}

void OffscreenTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _draw.framebuffer);
}

void OffscreenTarget::Resolve() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _draw.framebuffer);
    // With one sample there is no second framebuffer, and the drawn one, just bound for reading,
    // is already the result.
    if (_resolved.framebuffer == 0) return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolved.framebuffer);
    if (_resolve) {
        _resolve->Draw(_draw.color, _size);
    } else {
        glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolved.framebuffer);
    // Drawing goes back to the draw framebuffer, so later draw calls don't land in the resolved
    // picture.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _draw.framebuffer);
}

OffscreenTarget::Buffers OffscreenTarget::CreateBuffers(glm::ivec2 size, int samples, bool withDepth,
                                                        const MultisampleResolve* resolve) {
    Buffers buffers;
    glGenFramebuffers(1, &buffers.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, buffers.framebuffer);
    if (resolve) {
        buffers.color = resolve->AttachColorTexture(size, samples);
    } else {
        glGenRenderbuffers(1, &buffers.color);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers.color);
        // A sample count of 0 asks GL for ordinary single-sample storage.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, size.x,
                                         size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers.color);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &buffers.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH24_STENCIL8,
                                         size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  buffers.depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The caller never receives these names when this throws, so they are freed here.
        DestroyBuffers(buffers, resolve);
        throw std::runtime_error("offscreen framebuffer incomplete: status " + std::to_string(status));
    }
    return buffers;
}

void OffscreenTarget::DestroyBuffers(Buffers& buffers, const MultisampleResolve* resolve) {
    // GL ignores the name 0, so a set made without depth can pass through here too.
    glDeleteRenderbuffers(1, &buffers.depth);
    if (resolve) {
        resolve->DeleteColorTexture(buffers.color);
    } else {
        glDeleteRenderbuffers(1, &buffers.color);
    }
    glDeleteFramebuffers(1, &buffers.framebuffer);
    // Resolve() tests for framebuffer 0, and a repeated Destroy must not delete names GL may have
    // handed out again.
    buffers = {};
}

void OffscreenTarget::Create() {
    _draw = CreateBuffers(_size, _samples, true, _resolve.get());
    if (_samples > 1) {
        try {
            _resolved = CreateBuffers(_size, 1, false, nullptr);
        } catch (...) {
            // A constructor that throws runs no destructor, so the first set has to be freed
            // before the exception goes on.
            DestroyBuffers(_draw, _resolve.get());
            throw;
        }
    }
    BindForDrawing();
}

void OffscreenTarget::Destroy() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DestroyBuffers(_resolved, nullptr);
    DestroyBuffers(_draw, _resolve.get());
}

}  // namespace engine
