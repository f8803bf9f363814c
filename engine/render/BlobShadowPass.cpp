/*
 * Draws all blob shadows in a single instanced call. The constructor looks up the uniforms once
 * and records how each ShadowDrop maps onto two per-instance attributes, so Draw only has to
 * upload the drops, set the camera and fog uniforms and issue the call. Draw leaves opaque
 * blending, face culling and no bound vertex array behind it, whatever was set before.
 */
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
    // The quad lies in the ground plane, seen from above.
    _quad.Bind();
    const GLsizei stride = sizeof(ShadowDrop);
    glEnableVertexAttribArray(1);
    // The pointer captures the buffer bound to GL_ARRAY_BUFFER at this moment, so the quad must be
    // bound first.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(ShadowDrop, center)));
    // A divisor of 1 advances the attribute once per drop instead of once per corner.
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

void BlobShadowPass::Draw(std::span<const ShadowDrop> drops, const RenderCamera& camera,
                          const RenderEnvironment& environment, FrameStats& stats) {
    if (drops.empty()) return;
    _quad.Bind();
    // Replaces the whole store, so the driver need not wait for a draw still reading the old
    // drops.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(drops.size_bytes()), drops.data(), GL_STREAM_DRAW);
    _program.Use();
    const glm::mat4 viewProjection = camera.projection * camera.view;
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_cameraPosition, 1, &camera.position.x);
    // Keeps the fog range from being empty or reversed: a start of 20 with an end of 10 is sent as
    // 20 and 20.001.
    glUniform2f(_fogRange, environment.fogStart, std::max(environment.fogEnd, environment.fogStart + 1e-3f));
    glDisable(GL_CULL_FACE);
    BlendState::Apply(BlendMode::AlphaBlend);
    _quad.Draw(static_cast<int>(drops.size()), stats);
    BlendState::Apply(BlendMode::Opaque);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace engine
