/*
 * Fills the process-wide registry with the engine's own component types under their scene file
 * names. It has to run before start-up ends, since Add asserts that for each new name; a second
 * run changes nothing, because Add returns early for names it already holds.
 */
#include "engine/assets/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"

namespace engine {

void RegisterEngineComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Renderer>("Renderer");
    registry.Register<Camera>("Camera");
    registry.Register<SceneLighting>("SceneLighting");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<Animator>("Animator");
    registry.Register<NavAgent>("NavAgent");
    registry.Register<NavMeshSurface>("NavMeshSurface");
    registry.Register<NavMeshObstacle>("NavMeshObstacle");
}

}  // namespace engine
