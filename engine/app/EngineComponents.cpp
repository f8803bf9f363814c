/*
 * Enters the engine's own component types in the shared component registry, each under a fixed
 * name.
 */
#include "engine/app/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {

// The string is the registered name and is not derived from the class: renaming a class leaves it
// alone, while changing the string affects whatever refers to the component by it. A new engine
// component needs its include above and a line here. Naming the types in an ordinary function also
// makes the linker bring in the code they need from a static library, which objects registering
// themselves would not ensure.
void RegisterEngineComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Renderer>("Renderer");
    registry.Register<BlobShadow>("BlobShadow");
    registry.Register<Camera>("Camera");
    registry.Register<SceneLighting>("SceneLighting");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<UiImage>("UiImage");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<RigidBody>("RigidBody");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<HingeJoint>("HingeJoint");
    registry.Register<Animator>("Animator");
    registry.Register<NavAgent>("NavAgent");
    registry.Register<NavMeshSurface>("NavMeshSurface");
    registry.Register<NavMeshObstacle>("NavMeshObstacle");
}

}  // namespace engine
