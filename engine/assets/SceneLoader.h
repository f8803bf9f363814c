#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/TemplateRecording.h"
#include "engine/core/Scene.h"

namespace engine {

// Builds scene objects from the JSON scene/template format:
//   {"objects": [{"id": 1, "name": "Wheel", "parent": 0, "active": true,
//                 "position": [x, y, z], "rotation": [x, y, z] (Euler degrees) or [x, y, z, w],
//                 "scale": [x, y, z], "components": [{"type": "Wheel", "_field": value, ...}]}]}
// An object may instead be an instance of a template, "template": "Prefabs/Ferris Wheel", with
// "overrides": {"RootComponentType": {fields}, "objects": {"Template object name": {"position":
// [x, y, z], "scale": ..., "rotation": ..., "active": ..., "ComponentType": {fields}}}}.
// References between components are object ids local to the file. Every field is checked; the
// first problem throws LoadError naming file, object, component and field, and nothing built stays.
class SceneLoader {
public:
    // Limits no designer comes near; they keep every walk of the object tree short.
    static constexpr int MaxObjectNesting = 128;  // objects, each the parent of the next, in one file
    static constexpr int MaxTemplateNesting = 16;  // template instances inside template instances

    // Reads and parses a file; LoadError when it is missing or is not valid JSON.
    static nlohmann::json ReadJsonFile(const std::string& path);

    // Adds the objects of a document to the scene, under parent. Returns them parents first. With a
    // recording, also records the build for BuildRecorded (complete only when it could be).
    static std::vector<SceneObject*> Build(Scene& scene, const nlohmann::json& document,
                                           const std::string& sourceName, Transform* parent = nullptr,
                                           TemplateRecording* recording = nullptr);
    // Builds a document into the scene as Build would, without waking anything, and removes it again:
    // LoadError when Build would fail there.
    static void CheckBuild(Scene& scene, const nlohmann::json& document, const std::string& sourceName);
    // Adds a copy of a recorded build, as Build would have made it from the same document.
    static std::vector<SceneObject*> BuildRecorded(Scene& scene, const TemplateRecording& recording,
                                                   Transform* parent);

    struct BuiltObject {
        int64_t id;
        SceneObject* object;
        // A template instance's other objects under the names its "overrides" / "objects" use.
        std::vector<std::pair<std::string, SceneObject*>> templateObjects;
    };
    // Builds a document at the scene's root and returns its own objects with their ids, in file order,
    // so tools can write changes back to the objects they came from.
    static std::vector<BuiltObject> BuildWithIds(Scene& scene, const nlohmann::json& document,
                                                 const std::string& sourceName);

    // Loads a scene file into the scene and remembers it as the scene's loader for reloads.
    static void LoadSceneFile(Scene& scene, const std::string& path);
};

}  // namespace engine
