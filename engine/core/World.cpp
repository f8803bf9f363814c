#include "engine/core/World.h"

#include <atomic>

#include "engine/core/Scene.h"
#include "engine/core/StartUp.h"

namespace engine {

std::size_t World::NextRegistryIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

World::World() : _scene(std::make_unique<Scene>(*this)), _loop(std::make_unique<FrameLoop>(*_scene)) {
    EndStartUp();
}

World::~World() {
    _scene.reset();
    _loop.reset();
    while (!_systems.empty()) _systems.pop_back();
}

void World::RemoveSystem(FrameSystem& system) {
    _loop->RemoveSystem(system);
    std::erase_if(_systems,
                  [&](const std::unique_ptr<FrameSystem>& owned) { return owned.get() == &system; });
}

}  // namespace engine
