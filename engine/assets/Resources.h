#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Template.h"

namespace engine {

class World;

// The resource set a world plays from: the folder its AppServices name (the program's default
// folder, see DefaultAssetFolder, until set). "Prefabs/Gondola" is the file
// <root>/Prefabs/Gondola.prefab.json. Each world parses a file into a template once and hands out
// the same template for every lookup of its path; two worlds never share templates, so each may
// have a root of its own.
class Resources {
public:
    static const std::string& Root(World& world);
    // The path on disk of a resource, or empty for a path that leaves the resource set.
    static std::string FilePath(World& world, std::string_view resourcePath, std::string_view extension);

    // Null when there is no template at that path; LoadError when the file is malformed.
    static std::shared_ptr<const Template> LoadTemplate(World& world, std::string_view resourcePath);

    template <class T>
    static Prefab<T> Load(World& world, std::string_view resourcePath) {
        auto found = LoadTemplate(world, resourcePath);
        if (!found) return {};
        if constexpr (!std::is_same_v<T, SceneObject>)
            if (!found->RootHas<T>()) return {};
        return Prefab<T>(found);
    }

    // The next lookups read the files again (a tool that rewrote them).
    static void ForgetParsedFiles(World& world);
};

}  // namespace engine
