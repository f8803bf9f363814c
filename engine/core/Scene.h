#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/HookList.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// The world of scene objects and the driver of their lifecycle hooks. Changes to the tree made
// while hooks run are safe: new components wait for the next start pass, destroyed objects are
// removed only at the end of the frame.
class World;

class Scene {
public:
    // Made by its world, which owns it.
    explicit Scene(World& world);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    World& GetWorld() const { return _world; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // A new, active, empty object. Hooks of components added to it run at once unless the object
    // is under construction (see BeginConstruction).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Objects built by a loader are filled first and woken together, so references between them
    // are set before any Awake runs.
    SceneObject& CreateObjectForConstruction(std::string name, Transform* parent);
    void FinishConstruction(const std::vector<SceneObject*>& built);

    void Destroy(SceneObject& object);
    void Destroy(SceneObject& object, float delaySeconds);
    void MarkKeepAcrossLoads(SceneObject& object);

    std::vector<SceneObject*> RootObjects() const;
    size_t ObjectCount() const { return _objects.size() - _removedObjects; }

    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : _components)
            if (c && c->Object().IsActiveInHierarchy() && !c->Object().IsDestroyRequested())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // Every one in creation order, those on inactive objects too when asked.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* c : _components)
            if (c && (includeInactive || c->Object().IsActiveInHierarchy()) &&
                !c->Object().IsDestroyRequested())
                if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
        return found;
    }

    // Frame phases, called by the frame loop in this order.
    void RunFixedUpdate();
    void RunPendingStarts();
    void RunUpdate();
    void EndFrame();
    void BroadcastApplicationPause(bool paused);

    // Reloading destroys every object not kept across loads and runs the loader again. At once
    // means at the end of this frame; in the background, at the end of the next one.
    void SetLoader(std::function<void(Scene&)> loader) { _loader = std::move(loader); }
    void RequestReload(bool background);

private:
    friend class SceneObject;
    friend class Component;

    void RegisterComponent(Component& component);
    // A component whose hook was dropped from its list as empty gets a stream to deliver.
    void ListForUpdate(Component& component);
    void ListForFixedUpdate(Component& component);
    void WakeComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void QueueStart(Component& component);
    void FlushDestroyed();
    // Closes the holes destroyed objects and components left in the lists, keeping their order.
    void Compact();
    void DestroyNow(SceneObject& object);
    void Reload();

    struct DelayedDestroy {
        double time;  // game seconds
        Ref<SceneObject> object;
    };

    World& _world;
    std::string _name = "Scene";
    // Both in creation order; each entry knows its index. Destroying leaves null holes until Compact.
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Component*> _components;
    size_t _removedObjects = 0;  // holes in _objects
    std::uint64_t _nextRegistrationOrder = 0;
    std::uint64_t _nextCreationOrder = 0;  // of objects, see SceneObject::CreationOrder
    HookList _updateList;
    HookList _fixedUpdateList;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<SceneObject>> _destroyQueue;
    std::vector<DelayedDestroy> _delayedDestroys;
    std::function<void(Scene&)> _loader;
    int _reloadInFrames = -1;
    bool _tearingDown = false;
};

}  // namespace engine
