#include "engine/render/OffscreenTarget.h"

#include <algorithm>
#include <glm/common.hpp>
#include <string>

#include "engine/render/GlApi.h"
#include "engine/render/MultisampleResolve.h"

namespace engine {

Result<std::unique_ptr<OffscreenTarget>> OffscreenTarget::Create(glm::ivec2 size, int samples) {
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget(size, samples));
    if (const Status created = target->CreateAll(); !created) return created;
    return target;
}

OffscreenTarget::OffscreenTarget(glm::ivec2 size, int samples) : _size(glm::max(size, glm::ivec2(1))) {
    ChooseSamples(samples);
}

void OffscreenTarget::ChooseSamples(int samples) {
    int maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    _samples = std::clamp(samples, 1, std::max(maxSamples, 1));
    _resolve = _samples > 1 ? MultisampleResolve::ForCurrentContext(_samples) : nullptr;
}

Status OffscreenTarget::SetSamples(int samples) {
    const int old = _samples;
    Destroy();
    ChooseSamples(samples);
    if (Status created = CreateAll(); !created) {
        ChooseSamples(old);
        if (const Status back = CreateAll(); !back) return back;
        return created;
    }
    return Status::Ok();
}

OffscreenTarget::~OffscreenTarget() {
    Destroy();
}

Status OffscreenTarget::Resize(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    if (size == _size) return Status::Ok();
    const glm::ivec2 old = _size;
    Destroy();
    _size = size;
    if (Status created = CreateAll(); !created) {
        _size = old;
        if (const Status back = CreateAll(); !back) return back;
        return created;
    }
    return Status::Ok();
}

void OffscreenTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _draw.framebuffer);
}

void OffscreenTarget::Resolve() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _draw.framebuffer);
    if (_resolved.framebuffer == 0) return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolved.framebuffer);
    if (_resolve) {
        _resolve->Draw(_draw.color, _size);
    } else {
        glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolved.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _draw.framebuffer);
}

Result<OffscreenTarget::Buffers> OffscreenTarget::CreateBuffers(glm::ivec2 size, int samples, bool withDepth,
                                                                const MultisampleResolve* resolve) {
    Buffers buffers;
    glGenFramebuffers(1, &buffers.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, buffers.framebuffer);
    if (resolve) {
        buffers.color = resolve->AttachColorTexture(size, samples);
    } else {
        glGenRenderbuffers(1, &buffers.color);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers.color);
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
        DestroyBuffers(buffers, resolve);
        return Status::Fail("offscreen framebuffer incomplete: status " + std::to_string(status));
    }
    return buffers;
}

void OffscreenTarget::DestroyBuffers(Buffers& buffers, const MultisampleResolve* resolve) {
    glDeleteRenderbuffers(1, &buffers.depth);
    if (resolve) {
        resolve->DeleteColorTexture(buffers.color);
    } else {
        glDeleteRenderbuffers(1, &buffers.color);
    }
    glDeleteFramebuffers(1, &buffers.framebuffer);
    buffers = {};
}

Status OffscreenTarget::CreateAll() {
    Result<Buffers> draw = CreateBuffers(_size, _samples, true, _resolve.get());
    if (!draw) return draw.ToStatus();
    _draw = *draw;
    if (_samples > 1) {
        Result<Buffers> resolved = CreateBuffers(_size, 1, false, nullptr);
        if (!resolved) {
            DestroyBuffers(_draw, _resolve.get());
            return resolved.ToStatus();
        }
        _resolved = *resolved;
    }
    BindForDrawing();
    return Status::Ok();
}

void OffscreenTarget::Destroy() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DestroyBuffers(_resolved, nullptr);
    DestroyBuffers(_draw, _resolve.get());
}

}  // namespace engine
