#pragma once

#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/render/DrawItem.h"
#include "engine/render/FrameStats.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/RenderScale.h"
#include "engine/render/ScaledSceneTarget.h"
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

    // Draws the scene at no more than `pixels` pixels (fewer while frames run late; see RenderScale),
    // into a target of its own with `samples` multisampling, stretched over the screen afterwards.
    void SetPixelBudget(double pixels, int samples);
    // The scale of the last frame drawn: 1 without a budget.
    float Scale() const { return _scale ? _scale->Scale() : 1.0f; }

private:
    GlContext& _gl;
    std::unique_ptr<RenderScale> _scale;
    std::unique_ptr<ScaledSceneTarget> _target;
    std::unique_ptr<RenderDevice> _device;
    std::vector<DrawItem> _items;
    std::vector<ShadowDrop> _shadows;
    FrameStats _lastStats;
    std::vector<ParticleBatch> _particles;  // submitted for the frame being drawn
};

}  // namespace engine
