#include "engine/render/RenderDevice.h"

#include <epoxy/gl.h>

#include <glm/matrix.hpp>

namespace engine {

RenderDevice::RenderDevice(GlslDialect dialect)
    : _particleCube(_meshes.Get(MeshDesc{})), _sky(dialect), _meshPass(dialect), _spritePass(dialect) {}

FrameStats RenderDevice::Render(glm::ivec2 viewportSize, const RenderCamera& camera,
                                const RenderEnvironment& environment, std::span<const DrawItem> items,
                                std::span<const ParticleBatch> particles) {
    FrameStats stats;
    // Other drawing (the UI) may have changed any of this since the last frame.
    glViewport(0, 0, viewportSize.x, viewportSize.y);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    _sky.Draw(environment, stats);
    // A mirrored view (negative determinant, as a left-handed world gives) turns the winding round.
    glFrontFace(glm::determinant(camera.view) < 0.0f ? GL_CW : GL_CCW);

    _batcher.Clear();
    _batcher.AddItems(items, camera.position);
    for (const ParticleBatch& batch : particles) {
        if (batch.shape == ParticleShape::Cube)
            _batcher.AddParticleCubes(_particleCube, batch.particles, batch.blend);
    }
    _meshPass.Draw(_meshes, _batcher, camera, environment, stats);
    _spritePass.Draw(particles, camera, environment, stats);
    _lastFrame = stats;
    return stats;
}

}  // namespace engine
