/*
 * Carries components from registration through waking, enabling and starting to their updates, and
 * takes objects out again at the end of a frame. Flags on each component record how far it has
 * come, so a repeated wake, enable or disable does nothing. Destroy only marks and queues;
 * EndFrame drains the queue through DestroyNow, which leaves null holes that Compact closes later.
 * Objects and components store their own index into the scene's lists, so whatever moves entries
 * there must renumber them.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {
void MarkSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) MarkSubtree(child->Object(), out);
}

// A start pass that keeps finding new work is a loop of objects creating objects in Start.
constexpr int MaxStartRounds = 64;
}  // namespace

Scene::Scene(World& world) : _world(world) {}

Scene::~Scene() {
    _tearingDown = true;
    for (SceneObject* root : RootObjects()) DestroyNow(*root);
    FlushDestroyed();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    FERRIS_ASSERT(!_tearingDown, "no objects are made while their scene is torn down");
    _objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *_objects.back();
    object._sceneIndex = _objects.size() - 1;
    if (parent) object.GetTransform().SetParent(parent, false);
    return object;
}

SceneObject& Scene::CreateObjectForConstruction(std::string name, Transform* parent) {
    FERRIS_ASSERT(!_tearingDown, "no objects are made while their scene is torn down");
    _objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *_objects.back();
    object._sceneIndex = _objects.size() - 1;
    object._constructing = true;
    if (parent) object.GetTransform().SetParent(parent, false);
    return object;
}

// Clears the flag on the whole batch before the first hook, so no Awake run here meets a batch
// member still under construction. Each component is woken and enabled before the next one is
// woken. Walking by index allows for a hook that adds components to the same object.
void Scene::FinishConstruction(const std::vector<SceneObject*>& built) {
    for (SceneObject* object : built) object->_constructing = false;
    for (SceneObject* object : built) {
        if (!object->IsActiveInHierarchy() || object->_destroyRequested) continue;
        for (size_t i = 0; i < object->_components.size(); ++i) {
            WakeComponent(*object->_components[i]);
            EnableComponent(*object->_components[i]);
        }
    }
}

void Scene::RegisterComponent(Component& component) {
    component._sceneIndex = _components.size();
    _components.push_back(&component);
    // Compact rewrites _sceneIndex but not this number, so a component listed again later still
    // carries its original place in the order.
    component._registrationOrder = _nextRegistrationOrder++;
    _updateList.Append(component, component._registrationOrder);
    _fixedUpdateList.Append(component, component._registrationOrder);
}

void Scene::ListForUpdate(Component& component) {
    // RunUpdate's second test drops only components with this flag set, so one without it is still
    // listed and must not be inserted twice.
    if (component._updateIsBase) _updateList.Insert(component, component._registrationOrder);
}

void Scene::ListForFixedUpdate(Component& component) {
    if (component._fixedUpdateIsBase) _fixedUpdateList.Insert(component, component._registrationOrder);
}

void Scene::WakeComponent(Component& component) {
    if (component._awoken) return;
    component._awoken = true;
    component.Awake();
}

void Scene::EnableComponent(Component& component) {
    if (!component._enabled || component._enableCalled || !component._awoken) return;
    if (component.Object()._destroyRequested) return;
    component._enableCalled = true;
    component.OnEnable();
    // Enabling a started component again calls OnEnable once more but not Start.
    if (!component._started) QueueStart(component);
}

void Scene::DisableComponent(Component& component) {
    if (!component._enableCalled) return;
    component._enableCalled = false;
    component.OnDisable();
}

void Scene::QueueStart(Component& component) {
    if (component._startQueued) return;
    component._startQueued = true;
    _startQueue.emplace_back(&component);
}

void Scene::Destroy(SceneObject& object) {
    FERRIS_ASSERT(&object._scene == this, "an object is destroyed by its own scene");
    if (object._destroyRequested) return;
    std::vector<SceneObject*> subtree;
    MarkSubtree(object, subtree);
    // Marking the whole subtree stops its updates and starts at once, while queuing the top object
    // is enough because DestroyNow collects the subtree afresh.
    for (SceneObject* o : subtree) o->_destroyRequested = true;
    _destroyQueue.emplace_back(&object);
}

void Scene::Destroy(SceneObject& object, float delaySeconds) {
    FERRIS_ASSERT(&object._scene == this, "an object is destroyed by its own scene");
    if (delaySeconds <= 0.0f) return Destroy(object);
    // With 0.5 asked for at time 10.0, the object goes in the first EndFrame whose clock reads
    // 10.5 or more.
    _delayedDestroys.push_back({_world.GetTime().Now() + delaySeconds, Ref<SceneObject>(&object)});
}

void Scene::MarkKeepAcrossLoads(SceneObject& object) {
    FERRIS_ASSERT(&object._scene == this, "an object is kept across the loads of its own scene");
    // Reload tests the flag on roots alone, so it is set there and the whole tree stays.
    Transform* root = &object.GetTransform();
    while (root->Parent()) root = root->Parent();
    root->Object()._keepAcrossLoads = true;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (auto& object : _objects)
        if (object && !object->GetTransform().Parent()) roots.push_back(object.get());
    return roots;
}

void Scene::RunFixedUpdate() {
    _fixedUpdateList.Run(
        [](Component& c) {
            // A component enabled but not yet started is passed over until RunPendingStarts has
            // reached it.
            if (c._started && c._enableCalled && !c.Object()._destroyRequested) c.RunFixedUpdate();
        },
        [](const Component& c) { return !c._fixedUpdateIsBase || c.HasFixedUpdateStream(); });
}

void Scene::RunPendingStarts() {
    for (int round = 0; round < MaxStartRounds && !_startQueue.empty(); ++round) {
        // Taking the queue out lets Start queue further components for the next round; what is
        // left after 64 rounds waits for the next call.
        std::vector<Ref<Component>> queue = std::move(_startQueue);
        _startQueue.clear();
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the tests, so a component skipped here because it is disabled can be
            // queued again when next enabled.
            c->_startQueued = false;
            if (c->_started || !c->_enableCalled || c->Object()._destroyRequested) continue;
            c->_started = true;
            c->Start();
        }
    }
}

void Scene::RunUpdate() {
    _updateList.Run(
        [](Component& c) {
            if (c._started && c._enableCalled && !c.Object()._destroyRequested) c.RunUpdate();
        },
        [](const Component& c) { return !c._updateIsBase || c.HasUpdateStream(); });
}

void Scene::BroadcastApplicationPause(bool paused) {
    size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c && c->_enableCalled) c->OnApplicationPause(paused);
    }
}

void Scene::EndFrame() {
    const double now = _world.GetTime().Now();
    for (size_t i = 0; i < _delayedDestroys.size();) {
        DelayedDestroy& entry = _delayedDestroys[i];
        if (!entry.object || entry.time <= now) {
            if (SceneObject* object = entry.object.Get()) Destroy(*object);
            // The last entry fills the gap and i stays put, so the moved entry is tested next.
            _delayedDestroys[i] = _delayedDestroys.back();
            _delayedDestroys.pop_back();
        } else {
            ++i;
        }
    }
    FlushDestroyed();
    // From 0 it reloads now and drops to -1, which is idle; from 1 it drops to 0 and reloads in
    // the next EndFrame.
    if (_reloadInFrames >= 0 && _reloadInFrames-- == 0) Reload();
}

void Scene::RequestReload(bool background) {
    _reloadInFrames = background ? 1 : 0;
}

void Scene::Reload() {
    _reloadInFrames = -1;
    for (SceneObject* root : RootObjects())
        if (!root->_keepAcrossLoads) Destroy(*root);
    FlushDestroyed();
    if (_loader) _loader(*this);
}

// Runs every OnDisable in the subtree before the first OnDestroy, and frees nothing until these
// hooks are done, so a hook can still reach the other objects. OnDestroy is kept for components
// that were awoken.
void Scene::DestroyNow(SceneObject& object) {
    std::vector<SceneObject*> subtree;
    MarkSubtree(object, subtree);
    for (SceneObject* o : subtree) o->_destroyRequested = true;
    for (SceneObject* o : subtree)
        for (size_t i = 0; i < o->_components.size(); ++i) DisableComponent(*o->_components[i]);
    for (SceneObject* o : subtree)
        for (size_t i = 0; i < o->_components.size(); ++i)
            if (o->_components[i]->_awoken) o->_components[i]->OnDestroy();
    object.GetTransform().SetParent(nullptr, false);

    for (SceneObject* o : subtree)
        for (auto& c : o->_components) {
            c->_doomed = true;
            _components[c->_sceneIndex] = nullptr;
        }
    const auto doomed = [](const Component& c) { return c._doomed; };
    _updateList.Remove(doomed);
    _fixedUpdateList.Remove(doomed);
    // Moved out first so that destructors see a consistent object list; the holes close in Compact.
    std::vector<std::unique_ptr<SceneObject>> released;
    for (SceneObject* o : subtree) released.push_back(std::move(_objects[o->_sceneIndex]));
    _removedObjects += released.size();
    released.clear();
}

void Scene::FlushDestroyed() {
    // Hooks run by DestroyNow may destroy more objects; those land in the emptied queue and go in
    // this same call.
    while (!_destroyQueue.empty()) {
        std::vector<Ref<SceneObject>> queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : queue)
            if (SceneObject* object = ref.Get()) DestroyNow(*object);
    }
    Compact();
}

// With 1000 slots, holes included, 249 holes are left alone (996 < 1000) and 250 are closed.
void Scene::Compact() {
    // Every walk of the lists skips holes, so closing them can wait until they are a quarter of the
    // objects: a frame that destroys a few objects does not renumber thousands.
    if (_removedObjects == 0 || _removedObjects * 4 < _objects.size()) return;
    std::erase(_objects, nullptr);
    for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_sceneIndex = i;
    std::erase(_components, nullptr);
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->_sceneIndex = i;
    _removedObjects = 0;
}

}  // namespace engine
