#pragma once

#include <glm/vec2.hpp>
#include <span>

#include "engine/render/BlobShadowPass.h"
#include "engine/render/DrawItem.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GlslDialect.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshPass.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/ShadowDrop.h"
#include "engine/render/SkyPass.h"
#include "engine/render/SpritePass.h"

namespace engine {

// Forward renderer for plain frame data: opaque meshes, the sky gradient behind them, blob shadows on the
// ground, blended meshes and particles, all lit by one sun with hemisphere ambient and faded into distance
// fog. Items wholly outside the view are not drawn, and each copy of a round mesh is drawn with as many faces
// as it shows on screen (MeshDetail); copies that come out alike still share a draw call. Needs the GL
// context current for its whole life and draws into whatever framebuffer is bound.
class RenderDevice {
public:
    // Throws std::runtime_error when a shader does not compile for the dialect.
    explicit RenderDevice(GlslDialect dialect);

    // The mesh for a description, built the first time it is asked for.
    MeshId Mesh(const MeshDesc& desc) { return _meshes.Get(desc); }
    const MeshCache& Meshes() const { return _meshes; }

    // Items naming a mesh this device did not issue are skipped.
    FrameStats Render(glm::ivec2 viewportSize, const RenderCamera& camera,
                      const RenderEnvironment& environment, std::span<const DrawItem> items,
                      std::span<const ParticleBatch> particles = {},
                      std::span<const ShadowDrop> shadows = {});
    const FrameStats& LastFrameStats() const { return _lastFrame; }

    void SetPasses(const RenderPasses& passes) { _passes = passes; }
    // What the last frame drew: its view and light, and every mesh instance in drawing order.
    const RenderCamera& LastCamera() const { return _lastCamera; }
    const RenderEnvironment& LastEnvironment() const { return _lastEnvironment; }
    const InstanceBatcher& LastBatch() const { return _batcher; }

private:
    // Fills _visible with the items that can reach the screen, each naming the mesh of its detail.
    void SelectVisible(glm::ivec2 viewportSize, const RenderCamera& camera, std::span<const DrawItem> items);
    bool PassDraws(const DrawItem& item, bool floor) const;

    MeshCache _meshes;
    std::vector<DrawItem> _visible;
    MeshId _particleCube;
    InstanceBatcher _batcher;
    SkyPass _sky;
    MeshPass _meshPass;
    SpritePass _spritePass;
    BlobShadowPass _shadowPass;
    FrameStats _lastFrame;
    RenderPasses _passes;
    RenderCamera _lastCamera;
    RenderEnvironment _lastEnvironment;
};

}  // namespace engine
