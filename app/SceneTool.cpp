#include "SceneTool.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "EngineSystems.h"
#include "engine/app/Application.h"
#include "engine/assets/JsonTextEditor.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/GameComponents.h"
#include "wheel/GondolaColorSetter.h"
#include "wheel/WheelStand.h"

namespace {
using engine::JsonTextEditor;

// What the tools may change on one object of the file, to compare before and after.
struct ObjectState {
    glm::vec3 position, scale;
    std::vector<std::pair<glm::vec4, glm::vec4>> colors;  // _Color and _EmissionColor per Renderer
};

ObjectState Capture(engine::SceneObject& object) {
    ObjectState state{object.GetTransform().LocalPosition(), object.GetTransform().LocalScale(), {}};
    for (engine::Renderer* renderer : object.GetComponents<engine::Renderer>())
        state.colors.emplace_back(
            renderer->SharedMaterial()->GetColor(engine::Material::ColorProperty),
            renderer->SharedMaterial()->GetColor(engine::Material::EmissionColorProperty));
    return state;
}

// The shortest text that reads back as the same float.
std::string Number(float value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Vector(glm::vec3 v) {
    return "[" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]";
}

std::string HexColor(glm::vec4 color) {
    auto byte = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    char text[16];
    if (byte(color.a) == 255)
        std::snprintf(text, sizeof text, "\"#%02X%02X%02X\"", byte(color.r), byte(color.g), byte(color.b));
    else
        std::snprintf(text, sizeof text, "\"#%02X%02X%02X%02X\"", byte(color.r), byte(color.g), byte(color.b),
                      byte(color.a));
    return text;
}

void Visit(engine::SceneObject& object, const std::function<void(engine::SceneObject&)>& action) {
    action(object);
    for (engine::Transform* child : object.GetTransform().Children()) Visit(child->Object(), action);
}

void ApplyTool(SceneToolKind kind, const std::vector<std::pair<int64_t, engine::SceneObject*>>& objects) {
    for (const auto& [id, object] : objects) {
        if (object->GetTransform().Parent()) continue;
        Visit(*object, [kind](engine::SceneObject& o) {
            if (kind == SceneToolKind::Layout)
                for (WheelStand* stand : o.GetComponents<WheelStand>()) stand->ApplyLayout();
            if (kind == SceneToolKind::Colors)
                for (GondolaColorSetter* setter : o.GetComponents<GondolaColorSetter>())
                    setter->ApplyColors();
        });
    }
}

// Writes into the document only what differs from the loaded state. Objects from templates are not
// in the file; their own template file is where they are laid out.
int WriteChanges(JsonTextEditor& editor, const nlohmann::json& document, size_t index,
                 const ObjectState& before, const ObjectState& after) {
    int changes = 0;
    JsonTextEditor::Path object{std::string("objects"), index};
    auto set = [&](JsonTextEditor::Path path, const std::string& value) {
        if (editor.Set(path, value)) ++changes;
    };
    if (after.position != before.position)
        set({object[0], object[1], std::string("position")}, Vector(after.position));
    if (after.scale != before.scale) set({object[0], object[1], std::string("scale")}, Vector(after.scale));
    const nlohmann::json& source = document["objects"][index];
    if (source.contains("template") || !source.contains("components")) return changes;
    size_t renderer = 0;
    for (size_t j = 0; j < source["components"].size() && renderer < after.colors.size(); ++j) {
        if (source["components"][j].value("type", "") != "Renderer") continue;
        JsonTextEditor::Path component{object[0], object[1], std::string("components"), j};
        auto [color, emission] = after.colors[renderer];
        if (color != before.colors[renderer].first) {
            component.push_back(std::string("_Color"));
            set(component, HexColor(color));
            component.pop_back();
        }
        if (emission != before.colors[renderer].second) {
            component.push_back(std::string("_EmissionColor"));
            set(component, HexColor(emission));
        }
        ++renderer;
    }
    return changes;
}

bool WriteAtomically(const std::string& path, const std::string& text) {
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) std::remove(temporary.c_str());
    return !error;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "ferris-park: %s\n", message.c_str());
    return 2;
}
}  // namespace

int RunSceneTool(SceneToolKind kind, const std::string& scenePath) {
    RegisterGameComponents();
    engine::ApplicationSettings settings;
    settings.headless = true;
    settings.needsDisplay = false;
    engine::Application app(settings);
    AddEngineSystems(app);
    std::stringstream text;
    {
        std::ifstream in(scenePath, std::ios::binary);
        if (!in) return Fail(scenePath + ": cannot be read");
        text << in.rdbuf();
    }
    std::vector<std::pair<int64_t, engine::SceneObject*>> objects;
    nlohmann::json document;
    try {
        document = engine::SceneLoader::ReadJsonFile(scenePath);
        objects = engine::SceneLoader::BuildWithIds(app.GetScene(), document, scenePath);
    } catch (const engine::LoadError& error) {
        return Fail(error.what());
    }
    std::vector<ObjectState> before;
    for (const auto& entry : objects) before.push_back(Capture(*entry.second));
    ApplyTool(kind, objects);
    JsonTextEditor editor(text.str());
    int changes = 0;
    for (size_t i = 0; i < objects.size(); ++i)
        changes += WriteChanges(editor, document, i, before[i], Capture(*objects[i].second));
    if (changes > 0 && !WriteAtomically(scenePath, editor.Text()))
        return Fail(scenePath + ": cannot be written");
    std::printf("%s: %d value%s changed\n", scenePath.c_str(), changes, changes == 1 ? "" : "s");
    return 0;
}
