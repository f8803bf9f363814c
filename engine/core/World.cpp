/*
 * Builds a world's parts and takes them down in a fixed order. Systems added through Own belong to
 * the world while the loop keeps plain pointers to them, so adding and removing must touch both.
 * Found supplies the cache slot that FindSystem checks against the loop's version.
 */
#include "engine/core/World.h"

#include <atomic>

#include "engine/core/AppServices.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/StartUp.h"
#include "engine/core/Time.h"

namespace engine {

std::size_t World::NextRegistryIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

World::World()
    : _time(std::make_unique<Time>()),
      _input(std::make_unique<Input>()),
      _screen(std::make_unique<Screen>()),
      _random(std::make_unique<Random>()),
      _appServices(std::make_unique<AppServices>()),
      _scene(std::make_unique<Scene>(*this)),
      _loop(std::make_unique<FrameLoop>(*_scene)) {
    EndStartUp();
}

World::~World() {
    // Explicit because member order alone would destroy the loop before the scene.
    _scene.reset();
    _loop.reset();
    while (!_systems.empty()) _systems.pop_back();
}

void World::Own(std::unique_ptr<FrameSystem> system) {
    _loop->AddSystem(*system);
    _systems.push_back(std::move(system));
}

World::FoundSystem& World::Found(std::size_t index) const {
    // A new slot has loop version 0, so FindSystem searches the first time. Growing invalidates
    // references returned earlier.
    if (index >= _foundSystems.size()) _foundSystems.resize(index + 1);
    return _foundSystems[index];
}

std::uint64_t World::LoopVersion() const {
    return _loop->Version();
}

const std::vector<FrameSystem*>& World::LoopSystems() const {
    return _loop->Systems();
}

void World::RemoveSystem(FrameSystem& system) {
    // Leaves the loop while still alive; the erase then destroys it if owned.
    _loop->RemoveSystem(system);
    std::erase_if(_systems,
                  [&](const std::unique_ptr<FrameSystem>& owned) { return owned.get() == &system; });
}

}  // namespace engine
