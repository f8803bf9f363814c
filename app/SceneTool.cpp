#include "SceneTool.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "ToolSupport.h"
#include "engine/app/Application.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/DurableFile.h"
#include "engine/core/MessageText.h"
#include "engine/core/RegularFile.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tuning/JsonFieldCollector.h"
#include "engine/tuning/JsonTextPatch.h"
#include "wheel/GondolaColorSetter.h"
#include "wheel/WheelStand.h"

namespace {
using engine::JsonPath;
using nlohmann::json;

// What the tools may change on one object, in the form it is written in, so a value that reads back
// the same compares the same and a second run finds nothing to write.
struct ObjectState {
    json position, scale;
    std::vector<json> colors;  // {"_Color", "_EmissionColor"} per Renderer, in component order
};

json Vector(glm::vec3 v) {
    using engine::JsonFieldCollector;
    return {JsonFieldCollector::ShortestDouble(v.x), JsonFieldCollector::ShortestDouble(v.y),
            JsonFieldCollector::ShortestDouble(v.z)};
}

ObjectState Capture(engine::SceneObject& object) {
    using engine::JsonFieldCollector;
    using engine::Material;
    ObjectState state{
        Vector(object.GetTransform().LocalPosition()), Vector(object.GetTransform().LocalScale()), {}};
    for (engine::Renderer* renderer : object.GetComponents<engine::Renderer>()) {
        const Material& material = *renderer->SharedMaterial();
        state.colors.push_back(
            {{"_Color", JsonFieldCollector::ColorText(material.GetColor(Material::ColorProperty))},
             {"_EmissionColor",
              JsonFieldCollector::ColorText(material.GetColor(Material::EmissionColorProperty))}});
    }
    return state;
}

void Visit(engine::SceneObject& object, const std::function<void(engine::SceneObject&)>& action) {
    action(object);
    for (engine::Transform* child : object.GetTransform().Children()) Visit(child->Object(), action);
}

// The layout sets the wheel's local scale from a radius measured in world units, so a wheel under a
// scaled parent comes out that much too large or small (a template instance scaled as a whole).
void WarnOfScaledParent(WheelStand& stand) {
    if (!stand.Wheel()) return;
    const engine::Transform* parent = stand.Wheel()->GetTransform().Parent();
    if (!parent) return;
    const glm::vec3 scale = parent->LossyScale();
    if (glm::all(glm::lessThan(glm::abs(scale - glm::vec3(1.0f)), glm::vec3(1e-4f)))) return;
    const engine::Transform* up = stand.GetTransform().Parent();
    const std::string name = (up ? up->Object().Name() + " / " : std::string()) + stand.Object().Name();
    std::fprintf(
        stderr,
        "ferris-park: %s: the wheel's parent is scaled [%g, %g, %g], so its rim is that much off the "
        "radius the markers give; scale the stand with _scale instead\n",
        engine::EscapeForMessage(name).c_str(), scale.x, scale.y, scale.z);
}

void ApplyTool(SceneToolKind kind, const std::vector<engine::SceneLoader::BuiltObject>& objects) {
    for (const engine::SceneLoader::BuiltObject& built : objects) {
        if (built.object->GetTransform().Parent()) continue;
        Visit(*built.object, [kind](engine::SceneObject& o) {
            if (kind == SceneToolKind::Layout)
                for (WheelStand* stand : o.GetComponents<WheelStand>()) {
                    stand->ApplyLayout();
                    WarnOfScaledParent(*stand);
                }
            if (kind == SceneToolKind::Colors)
                for (GondolaColorSetter* setter : o.GetComponents<GondolaColorSetter>())
                    setter->ApplyColors();
        });
    }
}

// One object as the tool found it and where its values go in the file: its own entry, or for an
// object of a template instance the instance's overrides.
struct Target {
    engine::SceneObject* object;
    std::string name;  // for messages
    JsonPath placement;  // the object holding "position" and "scale"
    std::vector<JsonPath> renderers;  // the object holding each Renderer's colours; empty path: none
    ObjectState before;
};

std::vector<JsonPath> FileRenderers(const json& source, JsonPath object) {
    std::vector<JsonPath> paths;
    const json& components = source.contains("components") ? source["components"] : json::array();
    for (size_t j = 0; j < components.size(); ++j)
        if (components[j].value("type", "") == "Renderer") {
            JsonPath path = object;
            path.insert(path.end(), {std::string("components"), j});
            paths.push_back(path);
        }
    return paths;
}

// Overrides name one component per type, so the colours of an object with two Renderers cannot be
// written there; such renderers get an empty path.
std::vector<JsonPath> OverrideRenderers(engine::SceneObject& object, JsonPath overrides) {
    const size_t count = object.GetComponents<engine::Renderer>().size();
    overrides.push_back(std::string("Renderer"));
    return std::vector<JsonPath>(count, count == 1 ? overrides : JsonPath{});
}

std::vector<Target> Targets(const json& document,
                            const std::vector<engine::SceneLoader::BuiltObject>& objects) {
    std::vector<Target> targets;
    for (size_t i = 0; i < objects.size(); ++i) {
        const json& source = document["objects"][i];
        const JsonPath own{std::string("objects"), i};
        const engine::SceneLoader::BuiltObject& built = objects[i];
        const std::string name = built.object->Name();
        if (!source.contains("template")) {
            targets.push_back({built.object, name, own, FileRenderers(source, own), Capture(*built.object)});
            continue;
        }
        // Spelled out whole: GCC 12 at -O3 takes a pushed-back variant for uninitialized.
        const JsonPath overrides{std::string("objects"), i, std::string("overrides")};
        targets.push_back(
            {built.object, name, own, OverrideRenderers(*built.object, overrides), Capture(*built.object)});
        std::map<std::string, int> uses;
        for (const auto& [inner, object] : built.templateObjects) ++uses[inner];
        for (const auto& [inner, object] : built.templateObjects) {
            if (uses[inner] > 1) continue;  // the loader refuses overrides of such a name
            JsonPath path = overrides;
            path.insert(path.end(), {std::string("objects"), inner});
            const std::string label = name + " / " + inner;
            targets.push_back({object, label, path, OverrideRenderers(*object, path), Capture(*object)});
        }
    }
    return targets;
}

// The count written, or why a value found no place in the file's text.
engine::Result<int> WriteChanges(engine::JsonTextPatch& patch, const Target& target) {
    const ObjectState after = Capture(*target.object);
    int changes = 0;
    engine::Status failed;
    auto set = [&](const JsonPath& path, const std::string& key, const json& value) {
        if (!failed) return;
        failed = patch.SetMember(path, key, value);
        ++changes;
    };
    if (after.position != target.before.position) set(target.placement, "position", after.position);
    if (after.scale != target.before.scale) set(target.placement, "scale", after.scale);
    for (size_t r = 0; r < after.colors.size() && r < target.renderers.size(); ++r) {
        if (target.renderers[r].empty()) continue;
        for (const char* key : {"_Color", "_EmissionColor"})
            if (after.colors[r][key] != target.before.colors[r][key])
                set(target.renderers[r], key, after.colors[r][key]);
    }
    if (!failed) return failed;
    return changes;
}

}  // namespace

int RunSceneTool(SceneToolKind kind, const std::string& scenePath) {
    std::unique_ptr<engine::Application> tool = MakeToolApplication();
    engine::Application& app = *tool;
    const engine::Result<std::string> text = engine::ReadRegularFile(scenePath);
    if (!text) return FailWithOneLine(text.Error());
    std::vector<engine::SceneLoader::BuiltObject> objects;
    json document;
    try {
        document = engine::SceneLoader::ReadJsonFile(scenePath);
        objects = engine::SceneLoader::BuildWithIds(app.GetScene(), document, scenePath);
    } catch (const engine::LoadError& error) {
        return FailWithOneLine(error.what());
    }
    const std::vector<Target> targets = Targets(document, objects);
    ApplyTool(kind, objects);
    engine::JsonTextPatch patch(*text);
    int changes = 0;
    for (const Target& target : targets) {
        const engine::Result<int> written = WriteChanges(patch, target);
        if (!written) return FailWithOneLine(scenePath + ": " + written.Error());
        changes += *written;
    }
    if (changes > 0)
        if (const engine::Status written = engine::WriteFileDurably(scenePath, patch.Text()); !written)
            return FailWithOneLine(written.Error());
    std::printf("%s: %d value%s changed\n", engine::EscapeForMessage(scenePath).c_str(), changes,
                changes == 1 ? "" : "s");
    return 0;
}
