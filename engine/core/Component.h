#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "engine/core/ObjectRemoval.h"

namespace engine {

class SceneObject;
class Transform;
class FieldVisitor;
class World;
template <typename T>
class EventStream;
template <typename T>
class Observable;
struct Unit;
struct HookStreams;

// Behaviour attached to a scene object. The scene calls the hooks in this order: Awake when the
// object first becomes active (inside instantiation), OnEnable, Start once before the first frame
// the component takes part in, then Update every frame and FixedUpdate every physics step while it
// is enabled and its object active, OnDisable, and OnDestroy when the object is removed. The frame
// and physics-step hooks are also streams, for those who subscribe (engine/core/HookStreams.h).
class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;
    // The world of the component's scene: its systems, clock, input, screen and random numbers.
    World& GetWorld() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }

    // Fields set with the scene. Every component that carries data describes it here once; the
    // loader, the saver and the tuning panel all go through this.
    virtual void Reflect(FieldVisitor&) {}
    // What the component will remove of the scene by itself, as its fields stand once loaded; the
    // loader then refuses a required reference field elsewhere that points into it.
    virtual std::optional<ObjectRemoval> RemovesByItself() const { return std::nullopt; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The scene stops calling Update and FixedUpdate on a component that does not override them
    // (and has no subscribers to its hook streams), so overrides need not call these.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class SceneObject;
    friend class Scene;
    friend Observable<Unit> OnUpdateAsObservable(Component& component);
    friend Observable<Unit> OnFixedUpdateAsObservable(Component& component);

    void RunUpdate();
    void RunFixedUpdate();
    // Made when first asked for; the scene calls a hook again once its stream exists.
    EventStream<Unit>& UpdateStream();
    EventStream<Unit>& FixedUpdateStream();
    bool HasUpdateStream() const;
    bool HasFixedUpdateStream() const;

    SceneObject* _object = nullptr;
    std::unique_ptr<HookStreams> _streams;  // made when a stream is first asked for
    std::uint64_t _registrationOrder = 0;  // set by the scene; later components have larger ones
    size_t _sceneIndex = 0;  // in the scene's component list
    bool _updateIsBase = false;  // the base class's empty Update ran: there is nothing to call
    bool _fixedUpdateIsBase = false;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable delivered and OnDisable not yet
    bool _startQueued = false;
    bool _doomed = false;  // its object is being destroyed: the component is deleted at once
};

}  // namespace engine
