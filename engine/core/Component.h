#pragma once

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;
class FieldVisitor;

// Behaviour attached to a scene object. The scene calls the hooks in this order: Awake when the
// object first becomes active (inside instantiation), OnEnable, Start once before the first frame
// the component takes part in, then Update every frame and FixedUpdate every physics step while it
// is enabled and its object active, OnDisable, and OnDestroy when the object is removed.
class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }

    // Fields set with the scene. Every component that carries data describes it here once; the
    // loader, the saver and the tuning panel all go through this.
    virtual void Reflect(FieldVisitor&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable delivered and OnDisable not yet
    bool _startQueued = false;
};

}  // namespace engine
