/*
 * Works out whether an object is active along its whole parent chain and turns changes of that
 * into component hooks. Attaching a component, SetActive and parent changes end in the scene's
 * wake, enable and disable calls, which ignore repeats.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : _scene(scene), _creationOrder(scene._nextCreationOrder++), _name(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::IsActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (!t->Object()._activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Taken before the flag changes, as it cannot be worked out afterwards.
    bool wasActive = IsActiveInHierarchy();
    _activeSelf = active;
    OnHierarchyActivityMayHaveChanged(wasActive);
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    added._object = this;
    _components.push_back(std::move(component));
    // Registered before waking, so Awake already finds the component in the scene's lists.
    _scene.RegisterComponent(added);
    if (!_constructing && IsActiveInHierarchy()) {
        _scene.WakeComponent(added);
        _scene.EnableComponent(added);
    }
}

void SceneObject::OnHierarchyActivityMayHaveChanged(bool wasActive) {
    bool active = IsActiveInHierarchy();
    // Switching on a child of an inactive parent leaves both values false and runs no hooks.
    if (active != wasActive && !_constructing) PropagateActivity(active);
}

void SceneObject::PropagateActivity(bool active) {
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (active) {
            _scene.WakeComponent(c);
            _scene.EnableComponent(c);
        } else {
            _scene.DisableComponent(c);
        }
    }
    std::vector<Transform*> children = _transform.Children();
    for (Transform* child : children) {
        SceneObject& object = child->Object();
        // Skips children that a hook moved elsewhere, and those switched off themselves, whose
        // subtrees stay inactive either way.
        if (object._activeSelf && child->Parent() == &_transform) object.PropagateActivity(active);
    }
}

}  // namespace engine
