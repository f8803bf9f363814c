/*
 * Connects a component to the scene of its object: the world and transform are reached through the
 * object, and the scene is told when the component is switched on or off or first needs a hook
 * stream. RunUpdate and RunFixedUpdate call the virtual hook, then publish to its stream if one
 * exists.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

World& Component::GetWorld() const {
    return _object->GetScene().GetWorld();
}

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _object->IsActiveInHierarchy();
}

void Component::Update() {
    _updateIsBase = true;
}

void Component::FixedUpdate() {
    _fixedUpdateIsBase = true;
}

Observable<Unit> Component::OnUpdateAsObservable() {
    if (!_updateStream) {
        _updateStream = std::make_unique<EventStream<Unit>>();
        // The scene may have stopped calling a component with an empty Update, so a new stream
        // needs it listed again.
        if (_object) _object->GetScene().ListForUpdate(*this);
    }
    return _updateStream->AsObservable();
}

Observable<Unit> Component::OnFixedUpdateAsObservable() {
    if (!_fixedUpdateStream) {
        _fixedUpdateStream = std::make_unique<EventStream<Unit>>();
        if (_object) _object->GetScene().ListForFixedUpdate(*this);
    }
    return _fixedUpdateStream->AsObservable();
}

void Component::RunUpdate() {
    Update();
    if (_updateStream) _updateStream->Publish(Unit{});
}

void Component::RunFixedUpdate() {
    FixedUpdate();
    if (_fixedUpdateStream) _fixedUpdateStream->Publish(Unit{});
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // During construction or on an inactive object only the flag changes.
    if (_object->_constructing || !_object->IsActiveInHierarchy()) return;
    Scene& scene = _object->GetScene();
    if (enabled)
        scene.EnableComponent(*this);
    else
        scene.DisableComponent(*this);
}

}  // namespace engine
