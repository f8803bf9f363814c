#pragma once

#include <span>
#include <vector>

#include "engine/render/FrameStats.h"
#include "engine/render/GlslDialect.h"
#include "engine/render/InstancedQuad.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowDrop.h"

namespace engine {

// Draws blob shadows as flat quads on the ground, all in one instanced call, blended over what the
// opaque meshes drew and hidden where something stands in front of them. They write no depth.
class BlobShadowPass {
public:
    explicit BlobShadowPass(GlslDialect dialect);
    BlobShadowPass(const BlobShadowPass&) = delete;
    BlobShadowPass& operator=(const BlobShadowPass&) = delete;

    // Fine, or why its program could not be built; a failed pass draws nothing.
    const Status& Built() const { return _program.Built(); }
    void Draw(std::span<const ShadowDrop> drops, const RenderCamera& camera,
              const RenderEnvironment& environment, FrameStats& stats);

private:
    ShaderProgram _program;
    int _viewProjection, _cameraPosition, _fogRange;
    InstancedQuad _quad;
};

}  // namespace engine
