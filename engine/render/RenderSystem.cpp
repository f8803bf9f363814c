#include "engine/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"

namespace engine {
namespace {
std::vector<ParticleBatch>& PendingParticles() {
    static std::vector<ParticleBatch> batches;
    return batches;
}
}  // namespace

RenderSystem::RenderSystem(GlContext& gl) : _gl(gl), _device(std::make_unique<RenderDevice>(gl.Dialect())) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SubmitParticles(ParticleBatch batch) { PendingParticles().push_back(std::move(batch)); }

void RenderSystem::Render(float) {
    glm::ivec2 viewport = _gl.DrawableSize();
    RenderCamera camera;
    if (Camera* main = Camera::Main()) {
        camera.view = main->ViewMatrix();
        camera.projection = main->ProjectionMatrix(glm::vec2(viewport));
        camera.position = main->GetTransform().Position();
    }
    _items.clear();
    for (const Renderer* renderer : Renderer::Visible()) {
        const Material& material = *renderer->SharedMaterial();
        DrawItem item;
        item.mesh = _device->Mesh(renderer->Mesh());
        item.model = renderer->GetTransform().LocalToWorldMatrix();
        if (renderer->MeshOffset() != glm::vec3(0.0f)) item.model = glm::translate(item.model, renderer->MeshOffset());
        item.color = material.GetColor(Material::ColorProperty);
        item.emission = glm::vec3(material.GetColor(Material::EmissionColorProperty));
        _items.push_back(item);
    }
    std::vector<ParticleBatch>& particles = PendingParticles();
    for (ParticleSystem* system : ParticleSystem::Playing()) particles.push_back(system->Batch());
    _lastStats = _device->Render(viewport, camera, SceneLighting::Current(), _items, particles);
    PendingParticles().clear();
}

}  // namespace engine
