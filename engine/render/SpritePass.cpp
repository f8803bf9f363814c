/*
 * Draws particle batches that are not cubes as quads facing the camera. Draw flattens their
 * particles into one instance array, uploads it once, then issues one draw per batch, moving the
 * attribute pointers to that batch's first instance. Batches are drawn in the order given, without
 * sorting. Culling, blending and the vertex array binding are put back at the end for whatever
 * draws next.
 */
#include "engine/render/SpritePass.h"

#include <algorithm>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/BlendState.h"
#include "engine/render/GlApi.h"
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

// Both loops in Draw use this test. They must skip the same batches, or the running offset would
// point at another batch's particles.
bool IsSprite(const ParticleBatch& batch) {
    return batch.shape != ParticleShape::Cube && !batch.particles.empty();
}

// With a buffer bound, GL reads the pointer argument as a byte offset into it.
const void* ByteOffset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace

SpritePass::SpritePass(GlslDialect dialect)
    : _program(dialect, ShaderSources::SpriteVertex(), ShaderSources::SpriteFragment()),
      _viewProjection(_program.Uniform("uViewProjection")),
      _cameraRight(_program.Uniform("uCameraRight")),
      _cameraUp(_program.Uniform("uCameraUp")),
      _round(_program.Uniform("uRound")),
      _cameraPosition(_program.Uniform("uCameraPosition")),
      _fogColor(_program.Uniform("uFogColor")),
      _fogRange(_program.Uniform("uFogRange")) {
    // The quad lies in the sprite's own plane, turned to face the camera.
    _quad.Bind();
    // Slots 1 to 3 match the locations in SpriteVertex. A divisor of 1 advances them once per
    // sprite, so the corners of a quad share one centre, colour and rotation; slot 0 carries the
    // corner itself.
    for (GLuint slot = 1; slot <= 3; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    glBindVertexArray(0);
}

void SpritePass::Draw(std::span<const ParticleBatch> batches, const RenderCamera& camera,
                      const RenderEnvironment& environment, FrameStats& stats) {
    _instances.clear();
    for (const ParticleBatch& batch : batches) {
        if (!IsSprite(batch)) continue;
        for (const Particle& p : batch.particles)
            _instances.push_back({glm::vec4(p.position, p.size), p.color, p.rotation});
    }
    // Leaves before any GL state is touched when there is nothing to draw.
    if (_instances.empty()) return;
    _quad.Bind();
    // Relies on Bind having left the quad's instance buffer bound to GL_ARRAY_BUFFER.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(SpriteInstance)),
                 _instances.data(), GL_STREAM_DRAW);
    SetUniforms(camera, environment);
    // Sprites are seen from both sides as the camera moves round them; they never need culling.
    glDisable(GL_CULL_FACE);
    size_t first = 0;
    for (const ParticleBatch& batch : batches) {
        if (!IsSprite(batch)) continue;
        // Additive sprites fade towards black, which adds nothing. Fading to the fog colour would
        // make distant ones brighten the fog behind them.
        glm::vec3 fog = batch.blend == BlendMode::Additive ? glm::vec3(0.0f) : environment.fogColor;
        glUniform3fv(_fogColor, 1, &fog.x);
        glUniform1f(_round, batch.shape == ParticleShape::Disc ? 1.0f : 0.0f);
        BlendState::Apply(batch.blend);
        // The draw starts at instance 0, so the pointers move instead. For 10 discs, 5 cubes and
        // 20 squares, the squares start at instance 10, as the cubes were never uploaded.
        PointAttributesAt(first * sizeof(SpriteInstance));
        _quad.Draw(static_cast<int>(batch.particles.size()), stats);
        first += batch.particles.size();
    }
    glEnable(GL_CULL_FACE);
    BlendState::Apply(BlendMode::Opaque);
    glBindVertexArray(0);
}

void SpritePass::SetUniforms(const RenderCamera& camera, const RenderEnvironment& environment) const {
    _program.Use();
    glm::mat4 viewProjection = camera.projection * camera.view;
    // The camera's right and up axes in world space are the first two rows of the view rotation.
    glm::vec3 right(camera.view[0][0], camera.view[1][0], camera.view[2][0]);
    glm::vec3 up(camera.view[0][1], camera.view[1][1], camera.view[2][1]);
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_cameraRight, 1, &right.x);
    glUniform3fv(_cameraUp, 1, &up.x);
    glUniform3fv(_cameraPosition, 1, &camera.position.x);
    // Keeps the end above the start, as the shader's smoothstep needs: a start and end of 50 are
    // sent as 50 and 50.001.
    glUniform2f(_fogRange, environment.fogStart, std::max(environment.fogEnd, environment.fogStart + 1e-3f));
}

// GL records the buffer bound at the time of these calls, so the quad must still be bound. The
// component counts and slots have to follow both SpriteInstance and the inputs of SpriteVertex.
void SpritePass::PointAttributesAt(size_t firstInstanceByte) const {
    GLsizei stride = sizeof(SpriteInstance);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(firstInstanceByte + offsetof(SpriteInstance, centerSize)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(firstInstanceByte + offsetof(SpriteInstance, color)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(firstInstanceByte + offsetof(SpriteInstance, rotation)));
}

}  // namespace engine
