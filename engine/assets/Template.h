#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/TemplateRecording.h"
#include "engine/core/Scene.h"
#include "engine/core/Status.h"

namespace engine {

// An object template: a file in the scene format with exactly one root object.
class Template {
public:
    Template(std::string path, std::shared_ptr<const nlohmann::json> document);

    const std::string& Path() const { return _path; }
    // Whether the root object carries a component of type T (derived types count).
    template <class T>
    bool RootHas() const {
        for (const auto& type : _rootComponentTypes)
            if (ComponentRegistry::Instance().IsA<T>(type)) return true;
        return false;
    }
    // Whether any object of the template, or of a template instance inside it (found in the world's
    // resources), holds a component of this type.
    bool Holds(World& world, std::string_view type) const;
    // Builds the template into scene without waking it and removes it again: fails with the message
    // of the LoadError a copy made there would meet. For the templates a scene's components copy
    // while it plays, so their faults stop the load instead.
    Status CheckBuild(Scene& scene) const;
    // Builds a copy into the scene, under parent (at the root when parent is null), and wakes it.
    // The first copy is built from the file and recorded; later ones are built from the recording.
    SceneObject& Instantiate(Scene& scene, Transform* parent = nullptr) const;
    // Under parent, in its scene; without a parent there is no scene to build into (a LoadError).
    SceneObject& Instantiate(Transform* parent) const;
    // The same, but null where Instantiate throws, the error written to the world's log: what the
    // scene copies while it plays was checked at load, and a game in play is not stopped for an
    // effect.
    SceneObject* TryInstantiate(Scene& scene, Transform* parent = nullptr) const;
    SceneObject* TryInstantiate(Transform* parent) const;
    // Whether copies now come from a recording; templates with template instances inside never do.
    bool BuildsFromRecording() const { return _recording != nullptr; }

private:
    std::string _path;
    std::shared_ptr<const nlohmann::json> _document;
    std::vector<std::string> _rootComponentTypes;
    mutable std::unique_ptr<const TemplateRecording> _recording;
};

// A template whose root is known to carry T; empty when the lookup found nothing fitting.
template <class T>
class Prefab {
public:
    Prefab() = default;
    explicit Prefab(std::shared_ptr<const Template> source) : _template(std::move(source)) {}
    explicit operator bool() const { return _template != nullptr; }
    const Template* Source() const { return _template.get(); }

    // Null when there is no template, or when the copy cannot be built (see TryInstantiate).
    T* Instantiate(Transform* parent) const {
        return Found(_template ? _template->TryInstantiate(parent) : nullptr);
    }
    T* Instantiate(Scene& scene, Transform* parent = nullptr) const {
        return Found(_template ? _template->TryInstantiate(scene, parent) : nullptr);
    }

private:
    static T* Found(SceneObject* root) {
        if (!root) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>)
            return root;
        else
            return root->GetComponent<T>();
    }

    std::shared_ptr<const Template> _template;
};

}  // namespace engine
