/*
 * Ties a component to its object and scene, and runs its frame and physics-step hooks as a virtual
 * call followed by a stream. Streams are created on first request, and the scene is then told to
 * list the component again. The base hooks only set a flag that shows there was no override to
 * run.
 */
#include "engine/core/Component.h"

#include "engine/core/HookStreams.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::Component() = default;

// Defined here, where HookStreams is complete, because the unique_ptr member cannot delete an
// incomplete type.
Component::~Component() = default;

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

Observable<Unit> OnUpdateAsObservable(Component& component) {
    return component.UpdateStream().AsObservable();
}

Observable<Unit> OnFixedUpdateAsObservable(Component& component) {
    return component.FixedUpdateStream().AsObservable();
}

EventStream<Unit>& Component::UpdateStream() {
    if (!_streams) _streams = std::make_unique<HookStreams>();
    if (!_streams->update) {
        _streams->update = std::make_unique<EventStream<Unit>>();
        // The scene may have stopped calling a component without an Update of its own; without
        // this, new subscribers would hear nothing.
        if (_object) _object->GetScene().ListForUpdate(*this);
    }
    return *_streams->update;
}

EventStream<Unit>& Component::FixedUpdateStream() {
    if (!_streams) _streams = std::make_unique<HookStreams>();
    if (!_streams->fixedUpdate) {
        _streams->fixedUpdate = std::make_unique<EventStream<Unit>>();
        if (_object) _object->GetScene().ListForFixedUpdate(*this);
    }
    return *_streams->fixedUpdate;
}

bool Component::HasUpdateStream() const {
    return _streams && _streams->update;
}

bool Component::HasFixedUpdateStream() const {
    return _streams && _streams->fixedUpdate;
}

// The override runs first, so subscribers see the state it leaves for this frame.
void Component::RunUpdate() {
    Update();
    if (_streams && _streams->update) _streams->update->Publish(Unit{});
}

void Component::RunFixedUpdate() {
    FixedUpdate();
    if (_streams && _streams->fixedUpdate) _streams->fixedUpdate->Publish(Unit{});
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // During construction, or on an inactive object, only the flag changes; the scene is not asked
    // to enable or disable anything.
    if (_object->_constructing || !_object->IsActiveInHierarchy()) return;
    Scene& scene = _object->GetScene();
    if (enabled)
        scene.EnableComponent(*this);
    else
        scene.DisableComponent(*this);
}

}  // namespace engine
