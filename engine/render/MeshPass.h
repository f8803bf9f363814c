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
// are drawn apart, so the sky can fill in between them only what no opaque mesh covers. Meshes are
// fogged per vertex, planes (floors, whose two triangles span the fog's whole depth) per fragment.
class MeshPass {
public:
    enum class Groups { Opaque, Blended };

    explicit MeshPass(GlslDialect dialect);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    void Upload(const InstanceBatcher& batch);
    // The batch last uploaded.
    void Draw(const MeshCache& meshes, const InstanceBatcher& batch, Groups which, const RenderCamera& camera,
              const RenderEnvironment& environment, FrameStats& stats);

private:
    // The mesh shader with its fog per vertex or per fragment, and where its uniforms are.
    struct Program {
        Program(GlslDialect dialect, bool fogPerFragment);
        void Use(const RenderCamera& camera, const RenderEnvironment& environment) const;

        ShaderProgram program;
        int viewProjection, toLight, lightColor, skyAmbient, groundAmbient, cameraPosition, fogColor,
            fogRange;
    };

    Program _vertexFog;
    Program _fragmentFog;
    unsigned int _instanceBuffer = 0;
};

}  // namespace engine
