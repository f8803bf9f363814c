#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <limits>

#include "engine/render/GlApi.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/ViewFrustum.h"

namespace engine {

namespace {

// Upper bound of how much the model matrix stretches any direction.
float LargestScale(const glm::mat4& model) {
    return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                     glm::length(glm::vec3(model[2]))});
}

}  // namespace

RenderDevice::RenderDevice(GlslDialect dialect)
    : _particleCube(_meshes.Get(MeshDesc{})),
      _sky(dialect),
      _meshPass(dialect),
      _spritePass(dialect),
      _shadowPass(dialect) {}

FrameStats RenderDevice::Render(glm::ivec2 viewportSize, const RenderCamera& camera,
                                const RenderEnvironment& environment, std::span<const DrawItem> items,
                                std::span<const ParticleBatch> particles,
                                std::span<const ShadowDrop> shadows) {
    FrameStats stats;
    // Other drawing (the UI) may have changed any of this since the last frame.
    glViewport(0, 0, viewportSize.x, viewportSize.y);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // A mirrored view (negative determinant, as a left-handed world gives) turns the winding round.
    glFrontFace(glm::determinant(camera.view) < 0.0f ? GL_CW : GL_CCW);

    _lastCamera = camera;
    _lastEnvironment = environment;
    if (!_passes.particles) particles = {};
    if (!_passes.blobShadows) shadows = {};
    _batcher.Clear();
    SelectVisible(viewportSize, camera, items);
    _batcher.AddItems(_visible, camera.position);
    for (const ParticleBatch& batch : particles) {
        if (batch.shape == ParticleShape::Cube)
            _batcher.AddParticleCubes(_particleCube, batch.particles, batch.blend);
    }
    _meshPass.Upload(_batcher);
    _meshPass.Draw(_meshes, _batcher, MeshPass::Groups::Opaque, camera, environment, stats);
    // After the opaque meshes, so the depth test spares the sky's work wherever they cover it.
    if (_passes.sky) _sky.Draw(environment, stats);
    // On the ground the opaque meshes drew, before anything see-through is blended over it.
    _shadowPass.Draw(shadows, camera, environment, stats);
    _meshPass.Draw(_meshes, _batcher, MeshPass::Groups::Blended, camera, environment, stats);
    _spritePass.Draw(particles, camera, environment, stats);
    _lastFrame = stats;
    return stats;
}

bool RenderDevice::PassDraws(const DrawItem& item, bool floor) const {
    if (item.color.a < 1.0f) return _passes.blendedMeshes;
    return floor ? _passes.floors : _passes.opaqueMeshes;
}

void RenderDevice::SelectVisible(glm::ivec2 viewportSize, const RenderCamera& camera,
                                 std::span<const DrawItem> items) {
    const glm::mat4 viewProjection = camera.projection * camera.view;
    const ViewFrustum frustum(viewProjection);
    const bool perspective = camera.projection[3][3] == 0.0f;
    // Pixels one world unit spans at clip depth w = 1 (perspective) or anywhere (orthographic).
    const float pixelsAtUnitDepth = camera.projection[1][1] * static_cast<float>(viewportSize.y) * 0.5f;
    _visible.clear();
    for (const DrawItem& item : items) {
        if (!_meshes.Issued(item.mesh)) continue;
        const bool floor = _meshes.Desc(item.mesh).shape == MeshShape::Plane;
        if (!PassDraws(item, floor)) continue;
        const float scale = LargestScale(item.model);
        const glm::vec3 centre(item.model[3]);
        const float radius = _meshes.BoundingRadius(item.mesh) * scale;
        if (!frustum.IntersectsSphere(centre, radius)) continue;
        const float nearest = perspective ? (viewProjection * glm::vec4(centre, 1.0f)).w - radius : 1.0f;
        // A copy reaching the camera plane could be any size on screen.
        const float pixelsPerUnit =
            nearest > 1e-4f ? pixelsAtUnitDepth * scale / nearest : std::numeric_limits<float>::infinity();
        DrawItem& drawn = _visible.emplace_back(item);
        // A copy: a new level of detail grows the cache and would move the authored entry.
        const MeshDesc authored = _meshes.Desc(item.mesh);
        drawn.mesh = _meshes.Get(MeshDetail::ForScreen(authored, pixelsPerUnit));
        drawn.floor = floor;
    }
}

}  // namespace engine
