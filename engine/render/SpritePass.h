#pragma once

#include <span>
#include <vector>

#include "engine/render/FrameStats.h"
#include "engine/render/GlslDialect.h"
#include "engine/render/InstancedQuad.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

// Draws the camera-facing particle batches (discs and squares), one instanced call per batch after a
// single upload of all their particles. Cube batches are left to the mesh pass.
class SpritePass {
public:
    explicit SpritePass(GlslDialect dialect);
    SpritePass(const SpritePass&) = delete;
    SpritePass& operator=(const SpritePass&) = delete;

    // Fine, or why its program could not be built; a failed pass draws nothing.
    const Status& Built() const { return _program.Built(); }
    void Draw(std::span<const ParticleBatch> batches, const RenderCamera& camera,
              const RenderEnvironment& environment, FrameStats& stats);

private:
    struct SpriteInstance {
        glm::vec4 centerSize;
        glm::vec4 color;
        float rotation;
    };

    void SetUniforms(const RenderCamera& camera, const RenderEnvironment& environment) const;
    void PointAttributesAt(size_t firstInstanceByte) const;

    ShaderProgram _program;
    int _viewProjection, _cameraRight, _cameraUp, _round, _cameraPosition, _fogColor, _fogRange;
    InstancedQuad _quad;
    std::vector<SpriteInstance> _instances;  // scratch, kept between frames
};

}  // namespace engine
