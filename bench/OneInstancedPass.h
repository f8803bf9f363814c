#pragma once

#include <glm/matrix.hpp>
#include <utility>
#include <vector>

#include "engine/render/GlApi.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshPass.h"
#include "engine/render/RenderDevice.h"

// The mesh instances one frame of the game drew, with their view and light, kept apart from the
// game's renderer and GL context.
struct DrawnWorld {
    glm::ivec2 viewport{0};
    engine::RenderCamera camera;
    engine::RenderEnvironment environment;
    std::vector<std::pair<engine::MeshDesc, engine::MeshInstance>> instances;

    static DrawnWorld LastFrameOf(const engine::RenderDevice& device, glm::ivec2 viewport) {
        DrawnWorld world{viewport, device.LastCamera(), device.LastEnvironment(), {}};
        const engine::InstanceBatcher& batch = device.LastBatch();
        for (const engine::InstanceGroup& group : batch.Groups())
            for (size_t i = group.first; i < group.first + static_cast<size_t>(group.count); ++i)
                world.instances.emplace_back(device.Meshes().Desc(group.mesh), batch.Instances()[i]);
        return world;
    }
};

// The fair floor of a frame of the game: the very triangles it drew, with its own mesh shader (the
// same sun, ambient and fog) and depth test, front to back, in one instanced pass of one call per
// mesh; see-through meshes and particle cubes drawn solid among the rest. No sky, shadows, blending,
// sprites, HUD or simulation. Needs a current GL context; its objects die with it.
class OneInstancedPass {
public:
    OneInstancedPass(engine::GlslDialect dialect, const DrawnWorld& world) : _world(world), _pass(dialect) {
        std::vector<engine::DrawItem> items;
        for (const auto& [desc, instance] : world.instances) {
            glm::vec4 solid = instance.color;
            solid.a = 1.0f;
            items.push_back({_meshes.Get(desc), instance.model, solid, instance.emission,
                             desc.shape == engine::MeshShape::Plane});
        }
        _batch.AddItems(items, world.camera.position);
    }

    // Into the framebuffer bound now.
    engine::FrameStats Draw() {
        glViewport(0, 0, _world.viewport.x, _world.viewport.y);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(glm::determinant(_world.camera.view) < 0.0f ? GL_CW : GL_CCW);
        const glm::vec3 sky = _world.environment.skyBottom;
        glClearColor(sky.r, sky.g, sky.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        engine::FrameStats stats;
        // Uploaded every frame, as the game does.
        _pass.Upload(_batch);
        _pass.Draw(_meshes, _batch, engine::MeshPass::Groups::Opaque, _world.camera, _world.environment,
                   stats);
        return stats;
    }

private:
    DrawnWorld _world;
    engine::MeshCache _meshes;
    engine::InstanceBatcher _batch;
    engine::MeshPass _pass;
};
