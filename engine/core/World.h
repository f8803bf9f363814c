#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AppServices;
class FrameLoop;
class FrameSystem;
class Input;
class Random;
class Scene;
class Screen;
class Time;

// Everything one running scene needs, owned in one place: the scene, its frame loop and the
// engine systems in frame order, the clock, input, screen, random numbers and app settings, and the
// per-world lists that engine parts keep of their live components. Components reach all of it
// through their scene (Component::GetWorld, Scene::GetWorld), so two worlds in one process never
// see each other's bodies, tweens, tasks, agents, clocks, input or lists.
//
// Destroyed in this order: the scene first (its components still reach the systems and lists
// while they go), then the systems, newest first, then the lists.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Scene& GetScene() { return *_scene; }
    const Scene& GetScene() const { return *_scene; }
    FrameLoop& Loop() { return *_loop; }

    Time& GetTime() { return *_time; }
    const Time& GetTime() const { return *_time; }
    Input& GetInput() { return *_input; }
    const Input& GetInput() const { return *_input; }
    Screen& GetScreen() { return *_screen; }
    const Screen& GetScreen() const { return *_screen; }
    Random& GetRandom() { return *_random; }
    AppServices& GetAppServices() { return *_appServices; }
    const AppServices& GetAppServices() const { return *_appServices; }

    // Owned; joins the frame loop after those added before it.
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& added = *system;
        Own(std::move(system));
        return added;
    }
    // Leaves the frame loop, and is destroyed if the world owns it.
    void RemoveSystem(FrameSystem& system);
    // The first system of type T in the frame loop (owned here or added to the loop by its owner),
    // or null.
    // Remembered until the loop's systems change: components ask every frame (animators).
    template <class T>
    T* FindSystem() const {
        FoundSystem& found = Found(RegistryIndex<T>());
        if (found.loopVersion != LoopVersion()) {
            found = {nullptr, LoopVersion()};
            for (FrameSystem* system : LoopSystems())
                if (auto* typed = dynamic_cast<T*>(system)) {
                    found.system = typed;
                    break;
                }
        }
        return static_cast<T*>(found.system);
    }

    // A list or cache an engine part keeps per world (the visible renderers, the playing particle
    // systems ...), made empty on first use and dropped with the world.
    template <class T>
    T& Registry() {
        const std::size_t index = RegistryIndex<T>();
        if (index >= _registries.size()) _registries.resize(index + 1);
        std::shared_ptr<void>& slot = _registries[index];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    struct FoundSystem {
        void* system = nullptr;  // the T* of FindSystem<T>
        std::uint64_t loopVersion = 0;  // the loop's version it was found in; 0 never
    };

    void Own(std::unique_ptr<FrameSystem> system);
    FoundSystem& Found(std::size_t index) const;
    std::uint64_t LoopVersion() const;
    const std::vector<FrameSystem*>& LoopSystems() const;

    // Each registry type gets its slot number once, the first time any world asks for it, so a
    // lookup is an index (singletons are looked up many times a frame).
    static std::size_t NextRegistryIndex();
    template <class T>
    static std::size_t RegistryIndex() {
        static const std::size_t index = NextRegistryIndex();
        return index;
    }

    std::unique_ptr<Time> _time;
    std::unique_ptr<Input> _input;
    std::unique_ptr<Screen> _screen;
    std::unique_ptr<Random> _random;
    std::unique_ptr<AppServices> _appServices;
    std::vector<std::shared_ptr<void>> _registries;
    mutable std::vector<FoundSystem> _foundSystems;
    std::vector<std::unique_ptr<FrameSystem>> _systems;
    std::unique_ptr<Scene> _scene;
    std::unique_ptr<FrameLoop> _loop;
};

}  // namespace engine
