/*
 * Validates a parsed scene-format document once, then builds object copies from it on demand. The
 * constructor throws unless there is exactly one root, and the other methods rely on that. Every
 * way of making a copy ends in Instantiate with a scene: the first copy goes through SceneLoader
 * and fills a recording, and a complete recording serves the later ones. The TryInstantiate forms
 * wrap it for callers that want null instead of a LoadError.
 */
#include "engine/assets/Template.h"

#include <set>
#include <vector>

#include "engine/assets/LoadError.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/AppServices.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// A missing "parent" and an explicit null both mean root.
bool IsRoot(const nlohmann::json& object) {
    auto parent = object.find("parent");
    return parent == object.end() || parent->is_null();
}

// The component types an object names; entries that are not components are the loader's to report.
std::vector<std::string> ComponentTypesOf(const nlohmann::json& object) {
    std::vector<std::string> types;
    auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return types;
    for (const auto& component : *components)
        if (component.is_object())
            if (auto type = component.find("type"); type != component.end() && type->is_string())
                types.push_back(type->get<std::string>());
    return types;
}
}  // namespace

// The document must not be null, as it is dereferenced unchecked. Messages use _path because path
// has been moved from by then.
Template::Template(std::string path, std::shared_ptr<const nlohmann::json> document)
    : _path(std::move(path)), _document(std::move(document)) {
    auto objects = _document->is_object() ? _document->find("objects") : _document->end();
    if (!_document->is_object() || objects == _document->end() || !objects->is_array())
        throw LoadError(_path + ": expected a list \"objects\"");
    int roots = 0;
    for (const auto& object : *objects) {
        if (!object.is_object()) throw LoadError(_path + ": every entry of \"objects\" must be an object");
        if (!IsRoot(object)) continue;
        ++roots;
        // A second root would overwrite the first one's types, but the count below then throws, so
        // what survives belongs to the single root.
        _rootComponentTypes = ComponentTypesOf(object);
    }
    if (roots != 1)
        throw LoadError(_path + ": a template needs exactly one root object, found " + std::to_string(roots));
}

// Searches with an explicit stack instead of recursion. The type name is compared as exact text,
// so derived types do not count here as they do in RootHas.
bool Template::Holds(World& world, std::string_view type) const {
    // Each template once: instances inside may repeat one, or hold their own template.
    std::vector<const Template*> pending{this};
    std::set<const Template*> seen{this};
    while (!pending.empty()) {
        const Template* at = pending.back();
        pending.pop_back();
        // The constructor has made sure "objects" exists; operator[] on a const json does not
        // check for a missing key.
        for (const auto& object : (*at->_document)["objects"]) {
            for (const std::string& held : ComponentTypesOf(object))
                if (held == type) return true;
            auto inner = object.find("template");
            if (inner == object.end() || !inner->is_string()) continue;
            std::shared_ptr<const Template> instance;
            try {
                instance = Resources::LoadTemplate(world, inner->get<std::string>());
            } catch (const LoadError&) {
                continue;  // a broken instance inside fails the template's own build
            }
            // insert reports true only for a template not met before, so one that contains itself,
            // directly or through another, still ends the search.
            if (instance && seen.insert(instance.get()).second) pending.push_back(instance.get());
        }
    }
    return false;
}

Status Template::CheckBuild(Scene& scene) const {
    // Not remembered: whether the build holds depends on the scene, on its Parameters for one.
    try {
        SceneLoader::CheckBuild(scene, *_document, _path);
    } catch (const LoadError& error) {
        return Status::Fail(error.what());
    }
    return Status::Ok();
}

SceneObject& Template::Instantiate(Transform* parent) const {
    if (!parent) throw LoadError(_path + ": no scene to instantiate into (no parent given)");
    return Instantiate(parent->Object().GetScene(), parent);
}

SceneObject* Template::TryInstantiate(Scene& scene, Transform* parent) const {
    try {
        return &Instantiate(scene, parent);
    } catch (const LoadError& error) {
        scene.GetWorld().GetAppServices().GetLog().Warning(error.what());
        return nullptr;
    }
}

SceneObject* Template::TryInstantiate(Transform* parent) const {
    // A null parent returns null without a log entry, since the log is reached through the scene.
    return parent ? TryInstantiate(parent->Object().GetScene(), parent) : nullptr;
}

// Both builders return a list whose front is taken as the copy's root, so the root has to come
// first in it.
SceneObject& Template::Instantiate(Scene& scene, Transform* parent) const {
    if (_recording) return *SceneLoader::BuildRecorded(scene, *_recording, parent).front();
    auto recording = std::make_unique<TemplateRecording>();
    std::vector<SceneObject*> built = SceneLoader::Build(scene, *_document, _path, parent, recording.get());
    // An incomplete recording is dropped, so the next copy reads the document again. If Build
    // throws, _recording stays empty as well.
    if (recording->complete) _recording = std::move(recording);
    return *built.front();
}

}  // namespace engine
