#include "engine/render/BlobShadowPass.h"

#include <algorithm>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/BlendState.h"
#include "engine/render/GlApi.h"
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {
const void* ByteOffset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}
}  // namespace

BlobShadowPass::BlobShadowPass(GlslDialect dialect)
    : _program(dialect, ShaderSources::BlobShadowVertex(), ShaderSources::BlobShadowFragment()),
      _viewProjection(_program.Uniform("uViewProjection")),
      _cameraPosition(_program.Uniform("uCameraPosition")),
      _fogRange(_program.Uniform("uFogRange")) {
    // A unit square in the ground plane, seen from above.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    glGenBuffers(1, &_cornerBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &_instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const GLsizei stride = sizeof(ShadowDrop);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(ShadowDrop, center)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(ShadowDrop, opacity)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    static_assert(offsetof(ShadowDrop, diameter) == offsetof(ShadowDrop, center) + 3 * sizeof(float),
                  "centre and diameter are read as one vec4");
    static_assert(offsetof(ShadowDrop, softness) == offsetof(ShadowDrop, opacity) + sizeof(float),
                  "opacity and softness are read as one vec2");
}

BlobShadowPass::~BlobShadowPass() {
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteBuffers(1, &_cornerBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
}

void BlobShadowPass::Draw(std::span<const ShadowDrop> drops, const RenderCamera& camera,
                          const RenderEnvironment& environment, FrameStats& stats) {
    if (drops.empty()) return;
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(drops.size_bytes()), drops.data(), GL_STREAM_DRAW);
    _program.Use();
    const glm::mat4 viewProjection = camera.projection * camera.view;
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_cameraPosition, 1, &camera.position.x);
    glUniform2f(_fogRange, environment.fogStart, std::max(environment.fogEnd, environment.fogStart + 1e-3f));
    glDisable(GL_CULL_FACE);
    BlendState::Apply(BlendMode::AlphaBlend);
    const auto count = static_cast<GLsizei>(drops.size());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    stats.drawCalls++;
    stats.triangles += 2 * static_cast<std::int64_t>(count);
    stats.instances += count;
    BlendState::Apply(BlendMode::Opaque);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace engine
