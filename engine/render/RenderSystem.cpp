/*
 * Collects one frame's draw items, particle batches and shadow drops from the world and hands them
 * to the device in a single call. With a pixel budget set, that call draws into a separate target
 * opened before it and stretched over the screen after it. Items and shadows are cleared and
 * refilled within Render, while particle batches may arrive beforehand and are emptied only after
 * drawing.
 */
#include "engine/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/AppServices.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"

namespace engine {
namespace {
// Shapes whose size is a plain scale of a unit mesh share that mesh, so copies of different sizes
// still draw in one instanced call. Capsules and tori are not: their caps and tubes would stretch.
MeshDesc UnitMesh(const MeshDesc& mesh, glm::vec3& scale) {
    // A box of size (2, 1, 3) comes back with size (1, 1, 1) and scale (2, 1, 3). The other
    // fields, such as segments, are carried over unchanged.
    MeshDesc unit = mesh;
    switch (mesh.shape) {
        case MeshShape::Box:
        case MeshShape::Sphere:
            scale = mesh.size;
            break;
        case MeshShape::Plane:
            // The plane's y size is dropped: (10, 0, 4) gives scale (10, 1, 4), so the model
            // matrix keeps a usable y axis.
            scale = {mesh.size.x, 1.0f, mesh.size.z};
            break;
        case MeshShape::Cylinder:
            // Size x serves as z too, so the cylinder stays round whatever size z holds.
            scale = {mesh.size.x, mesh.size.y, mesh.size.x};
            break;
        default:
            scale = glm::vec3(1.0f);
            return unit;
    }
    unit.size = glm::vec3(1.0f);
    return unit;
}

}  // namespace

RenderSystem::RenderSystem(GlContext& gl) : _gl(gl), _device(std::make_unique<RenderDevice>(gl.Dialect())) {}

// Defined here because the header only forward-declares RenderDevice, and unique_ptr needs the
// complete type to delete it.
RenderSystem::~RenderSystem() = default;

Status RenderSystem::Built() const {
    return _device->Built();
}

void RenderSystem::SubmitParticles(ParticleBatch batch) {
    _particles.push_back(std::move(batch));
}

void RenderSystem::SetPixelBudget(double pixels, int samples) {
    // Scale and target are set together: Render opens the target when there is a scale and closes
    // it when there is a target. Building the target makes GL calls, so the context must be
    // current.
    _scale = std::make_unique<RenderScale>(pixels);
    _target = std::make_unique<ScaledSceneTarget>(_gl.Dialect(), samples);
}

void RenderSystem::Render(float) {
    World& world = *LoopWorld();
    const Scene& scene = world.GetScene();
    const glm::ivec2 screen = _gl.DrawableSize();
    glm::ivec2 viewport = screen;
    if (_scale) {
        _scale->SetScreen(screen, _gl.WindowSize());
        // Headless frames are all one step long: their scale stays the budget's.
        if (!_gl.IsHeadless()) _scale->FrameTook(world.GetTime().DeltaTime());
        viewport = _scale->SceneSize();
        if (const Status begun = _target->Begin(viewport); !begun) {
            world.GetAppServices().GetLog().Warning(begun.Error() +
                                                    "; the scene is drawn at the screen's size");
            _scale.reset();
            _target.reset();
            viewport = screen;
        }
    }
    RenderCamera camera;
    if (Camera* main = Camera::Main(scene)) {
        camera.view = main->ViewMatrix();
        // The aspect comes from the screen rather than the viewport, because the scaled image ends
        // up stretched over the screen.
        camera.projection = main->ProjectionMatrix(glm::vec2(screen));
        camera.position = main->GetTransform().Position();
    }
    _items.clear();
    // Looked up by name once, not twice for every renderer of every frame.
    static const int color = Material::PropertyToId(Material::ColorProperty);
    static const int emission = Material::PropertyToId(Material::EmissionColorProperty);
    for (const Renderer* renderer : Renderer::Visible(world)) {
        const Material& material = *renderer->SharedMaterial();
        DrawItem item;
        glm::vec3 scale;
        item.mesh = _device->Mesh(UnitMesh(renderer->Mesh(), scale));
        // Each step multiplies on the right, so a vertex is scaled first, then offset, then placed
        // by the object. With size y 2 and offset y 1, a vertex at y 0.5 goes to 1 and then to 2
        // in object space; the offset itself is not scaled by the size.
        item.model = renderer->GetTransform().LocalToWorldMatrix();
        if (renderer->MeshOffset() != glm::vec3(0.0f))
            item.model = glm::translate(item.model, renderer->MeshOffset());
        if (scale != glm::vec3(1.0f)) item.model = glm::scale(item.model, scale);
        item.color = material.GetColor(color);
        item.emission = glm::vec3(material.GetColor(emission));
        _items.push_back(item);
    }
    std::vector<ParticleBatch>& particles = _particles;
    for (ParticleSystem* system : ParticleSystem::Playing(world)) particles.push_back(system->Batch());
    _shadows.clear();
    for (const BlobShadow* caster : BlobShadow::Casting(world))
        if (std::optional<ShadowDrop> drop = caster->Drop()) _shadows.push_back(*drop);
    _lastStats = _device->Render(viewport, camera, SceneLighting::Of(scene), _items, particles, _shadows);
    _particles.clear();
    if (_target) _target->End(screen);
}

}  // namespace engine
