#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform& Component::GetTransform() const { return _object->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return _enabled && _object->IsActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_object->_constructing || !_object->IsActiveInHierarchy()) return;
    Scene& scene = _object->GetScene();
    if (enabled)
        scene.EnableComponent(*this);
    else
        scene.DisableComponent(*this);
}

}  // namespace engine
