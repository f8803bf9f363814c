/*
 * Draws the batcher's groups through two variants of one shader, sharing a single instance buffer.
 * Upload must run before Draw with the same batch, because Draw takes only the groups' offsets
 * from the batch and reads the records from the buffer. Draw then walks the groups in the
 * batcher's order, picks a program for each by its mesh's shape, sets blending and fog colour, and
 * issues one instanced call. Camera and light uniforms are sent again whenever the program
 * changes.
 */
#include "engine/render/MeshPass.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/BlendState.h"
#include "engine/render/GlApi.h"
#include "engine/render/ShaderSources.h"

namespace engine {

// The shader program is declared ahead of the locations in the struct, so it is already built when
// they are looked up.
MeshPass::Program::Program(GlslDialect dialect, bool fogPerFragment)
    : program(dialect, ShaderSources::MeshVertex(fogPerFragment),
              ShaderSources::MeshFragment(fogPerFragment)),
      viewProjection(program.Uniform("uViewProjection")),
      toLight(program.Uniform("uToLight")),
      lightColor(program.Uniform("uLightColor")),
      skyAmbient(program.Uniform("uSkyAmbient")),
      groundAmbient(program.Uniform("uGroundAmbient")),
      cameraPosition(program.Uniform("uCameraPosition")),
      fogColor(program.Uniform("uFogColor")),
      fogRange(program.Uniform("uFogRange")) {}

MeshPass::MeshPass(GlslDialect dialect) : _vertexFog(dialect, false), _fragmentFog(dialect, true) {
    glGenBuffers(1, &_instanceBuffer);
}

MeshPass::~MeshPass() {
    glDeleteBuffers(1, &_instanceBuffer);
}

void MeshPass::Upload(const InstanceBatcher& batch) {
    const auto& instances = batch.Instances();
    // The buffer keeps its old contents here; Draw returns on the same condition, so they are not
    // drawn.
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // A fresh store each frame, so the driver need not wait for last frame's draws to finish with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                 instances.data(), GL_STREAM_DRAW);
}

void MeshPass::Draw(const MeshCache& meshes, const InstanceBatcher& batch, Groups which,
                    const RenderCamera& camera, const RenderEnvironment& environment, FrameStats& stats) {
    if (batch.Instances().empty()) return;
    const Program* program = nullptr;
    // Tracks the fog colour the current program holds, so the uniform is sent only when a group
    // needs another.
    glm::vec3 fog = environment.fogColor;
    for (const InstanceGroup& group : batch.Groups()) {
        // Every blend mode other than Opaque belongs to the Blended half.
        if ((group.blend == BlendMode::Opaque) != (which == Groups::Opaque)) continue;
        const GpuMesh* mesh = meshes.Find(group.mesh);
        if (mesh == nullptr || group.count == 0 || mesh->VertexCount() == 0) continue;
        const Program* wanted =
            meshes.Desc(group.mesh).shape == MeshShape::Plane ? &_fragmentFog : &_vertexFog;
        if (wanted != program) {
            program = wanted;
            program->Use(camera, environment);
            fog = environment.fogColor;
        }
        // Additive groups fade towards black, which adds nothing; fading towards the fog colour
        // would brighten what lies behind them.
        glm::vec3 groupFog = group.blend == BlendMode::Additive ? glm::vec3(0.0f) : environment.fogColor;
        if (groupFog != fog) {
            fog = groupFog;
            glUniform3fv(program->fogColor, 1, &fog.x);
        }
        BlendState::Apply(group.blend);
        // The offset is in bytes: a group whose first is 10 starts ten whole records into the
        // buffer.
        mesh->BindInstances(_instanceBuffer, group.first * sizeof(MeshInstance));
        mesh->DrawInstanced(group.count);
        stats.drawCalls++;
        stats.triangles += static_cast<std::int64_t>(mesh->TriangleCount()) * group.count;
        stats.instances += group.count;
    }
    BlendState::Apply(BlendMode::Opaque);
    glBindVertexArray(0);
}

void MeshPass::Program::Use(const RenderCamera& camera, const RenderEnvironment& environment) const {
    program.Use();
    glm::mat4 viewProjection = camera.projection * camera.view;
    // The light direction points the way light travels, so it is reversed here; it must not have
    // zero length, which cannot be normalized.
    glm::vec3 toLight = -glm::normalize(environment.lightDirection);
    glUniformMatrix4fv(this->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(this->toLight, 1, &toLight.x);
    glUniform3fv(lightColor, 1, &environment.lightColor.x);
    glUniform3fv(skyAmbient, 1, &environment.skyAmbient.x);
    glUniform3fv(groundAmbient, 1, &environment.groundAmbient.x);
    glUniform3fv(cameraPosition, 1, &camera.position.x);
    glUniform3fv(fogColor, 1, &environment.fogColor.x);
    // Keeps the end beyond the start: a start and end of 20 go up as 20 and 20.001.
    glUniform2f(fogRange, environment.fogStart, std::max(environment.fogEnd, environment.fogStart + 1e-3f));
}

}  // namespace engine
