#include "engine/assets/Template.h"

#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"

namespace engine {

Template::Template(std::string path, std::shared_ptr<const nlohmann::json> document)
    : _path(std::move(path)), _document(std::move(document)) {
    const auto& objects = (*_document)["objects"];
    int roots = 0;
    for (const auto& object : objects) {
        if (object.contains("parent") && !object["parent"].is_null()) continue;
        ++roots;
        if (object.contains("components"))
            for (const auto& component : object["components"])
                if (component.contains("type"))
                    _rootComponentTypes.push_back(component["type"].get<std::string>());
    }
    if (roots != 1)
        throw LoadError(_path + ": a template needs exactly one root object, found " + std::to_string(roots));
}

SceneObject& Template::Instantiate(Transform* parent) const {
    Scene* scene = parent ? &parent->Object().GetScene() : Scene::Active();
    if (!scene) throw LoadError(_path + ": no scene to instantiate into");
    if (_recording) return *SceneLoader::BuildRecorded(*scene, *_recording, parent).front();
    auto recording = std::make_unique<TemplateRecording>();
    std::vector<SceneObject*> built = SceneLoader::Build(*scene, *_document, _path, parent, recording.get());
    if (recording->complete) _recording = std::move(recording);
    return *built.front();
}

}  // namespace engine
