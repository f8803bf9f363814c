#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A node of the scene tree: a name, an active flag, a transform and components. Objects are owned
// by their scene; others hold them through Ref.
class SceneObject : public engine::Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return _scene; }
    // Objects made later have larger numbers; a scene's roots are listed in this order.
    std::uint64_t CreationOrder() const { return _creationOrder; }

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const;
    void SetActive(bool active);

    // True once Destroy was called; the object is removed at the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }
    bool KeepAcrossLoads() const { return _keepAcrossLoads; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    void AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    // Depth first, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children())
            if (auto* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (auto* c = t->Object().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !IsActiveInHierarchy()) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        for (Transform* child : _transform.Children())
            child->Object().CollectInChildren(found, includeInactive);
    }
    // Called after a parent change or SetActive: runs Awake/OnEnable/OnDisable on the subtree
    // whose activity in the hierarchy differs from wasActive.
    void OnHierarchyActivityMayHaveChanged(bool wasActive);
    void PropagateActivity(bool active);

    Scene& _scene;
    std::uint64_t _creationOrder;
    size_t _sceneIndex = 0;  // in the scene's object list
    std::string _name;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _destroyRequested = false;
    bool _keepAcrossLoads = false;
    bool _constructing = false;  // being filled by the loader: hooks wait until it is complete
};

}  // namespace engine
