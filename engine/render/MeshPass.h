#pragma once

#include "engine/render/FrameStats.h"
#include "engine/render/GlslDialect.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/MeshCache.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

// Draws a batcher's instance groups with the lit, fogged mesh shader, one instanced call per group.
// All of a frame's instances go up in one buffer upload, then the opaque groups and the blended ones
// are drawn apart, so the sky can fill in between them only what no opaque mesh covers.
class MeshPass {
public:
    enum class Groups { Opaque, Blended };

    explicit MeshPass(GlslDialect dialect);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    void Upload(const InstanceBatcher& batch);
    // Fine, or why its program could not be built; a failed pass draws nothing.
    const Status& Built() const { return _program.Built(); }
    // The batch last uploaded.
    void Draw(const MeshCache& meshes, const InstanceBatcher& batch, Groups which, const RenderCamera& camera,
              const RenderEnvironment& environment, FrameStats& stats);

private:
    void SetUniforms(const RenderCamera& camera, const RenderEnvironment& environment) const;

    ShaderProgram _program;
    int _viewProjection, _toLight, _lightColor, _skyAmbient, _groundAmbient, _cameraPosition, _fogColor,
        _fogRange;
    unsigned int _instanceBuffer = 0;
};

}  // namespace engine
