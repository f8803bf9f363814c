#pragma once

#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/render/DrawItem.h"
#include "engine/render/FrameStats.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/ShadowDrop.h"

namespace engine {

class GlContext;
class RenderDevice;

// Draws the visible renderers (and particle batches handed in by particle systems, and the blob shadows
// of the casters) through the main camera. Runs in the render phase; the UI draws on top after it.
class RenderSystem final : public FrameSystem {
public:
    explicit RenderSystem(GlContext& gl);
    ~RenderSystem() override;

    void Render(float alpha) override;
    const FrameStats& LastFrameStats() const { return _lastStats; }
    RenderDevice& Device() { return *_device; }
    const RenderDevice& Device() const { return *_device; }

    // Particle systems add their batches for the frame being drawn.
    void SubmitParticles(ParticleBatch batch);

private:
    GlContext& _gl;
    std::unique_ptr<RenderDevice> _device;
    std::vector<DrawItem> _items;
    std::vector<ShadowDrop> _shadows;
    FrameStats _lastStats;
    std::vector<ParticleBatch> _particles;  // submitted for the frame being drawn
};

}  // namespace engine
