#include "engine/assets/EngineComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

void RegisterEngineComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Renderer>("Renderer");
    registry.Register<Camera>("Camera");
}

}  // namespace engine
