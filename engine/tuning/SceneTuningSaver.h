#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Status.h"
#include "engine/tuning/JsonTextPatch.h"

namespace engine {

// Writes tuned values back into a scene file. Each tracked component remembers its values as they
// were saved; saving writes only the fields that differ since, into the file's own text, so every
// other byte stays as it was.
class SceneTuningSaver {
public:
    explicit SceneTuningSaver(std::string scenePath) : _scenePath(std::move(scenePath)) {}

    // objectName is the object's "name" in the file; a component of a template instance is written
    // into the instance's "overrides".
    void Track(const std::string& objectName, Component& component);
    void Clear() { _tracked.clear(); }

    struct Patch {
        std::string text;  // the scene text with the changed values written in
        int changed = 0;  // how many values
    };
    // Fails, naming the scene file, when the text is not JSON or no longer holds a tracked object
    // where its values can be written.
    Result<Patch> Patched(const std::string& text) const;
    // Reads, patches and replaces the file through a temporary beside it, so a crash never leaves a
    // half-written scene. The written values become the saved ones. The count written, or why the
    // file could not be read, patched or replaced.
    Result<int> Save();

    const std::string& ScenePath() const { return _scenePath; }

private:
    struct Tracked {
        std::string objectName;
        std::string typeName;
        Ref<Component> component;
        nlohmann::json saved;
    };
    static nlohmann::json Collect(Component& component);
    static Result<JsonPath> ComponentPath(const nlohmann::json& document, const Tracked& tracked);

    std::string _scenePath;
    std::vector<Tracked> _tracked;
};

}  // namespace engine
