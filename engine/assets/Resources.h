#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Template.h"

namespace engine {

// The resource set shipped in the assets folder. "Prefabs/Gondola" is the file
// <root>/Prefabs/Gondola.prefab.json. Files are parsed into templates once; every lookup of a path
// hands out the same template.
class Resources {
public:
    static void SetRoot(std::string directory);
    static const std::string& Root();
    // The path on disk of a resource, or empty for a path that leaves the resource set.
    static std::string FilePath(std::string_view resourcePath, std::string_view extension);

    // Null when there is no template at that path; LoadError when the file is malformed.
    static std::shared_ptr<const Template> LoadTemplate(std::string_view resourcePath);

    template <class T>
    static Prefab<T> Load(std::string_view resourcePath) {
        auto found = LoadTemplate(resourcePath);
        if (!found) return {};
        if constexpr (!std::is_same_v<T, SceneObject>)
            if (!found->RootHas<T>()) return {};
        return Prefab<T>(found);
    }

    static void ForgetParsedFiles();
};

}  // namespace engine
