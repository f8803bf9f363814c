/*
 * Splices the changed fields of live components into the text of their scene file. Track records a
 * component's field values as a baseline. Save reads the file, lets Patched compare the current
 * values with the baselines and edit the text, writes the result and only then moves the baselines
 * on. Patched alone changes neither the file nor the baselines.
 */
#include "engine/tuning/SceneTuningSaver.h"

#include <filesystem>
#include <optional>
#include <sstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonDepth.h"
#include "engine/assets/LoadError.h"
#include "engine/core/DurableFile.h"
#include "engine/core/RegularFile.h"
#include "engine/tuning/JsonFieldCollector.h"

namespace engine {

nlohmann::json SceneTuningSaver::Collect(Component& component) {
    JsonFieldCollector collector;
    component.Reflect(collector);
    return collector.Values();
}

// The baseline is what the component holds at this call, so a value changed earlier does not count
// as a difference.
void SceneTuningSaver::Track(const std::string& objectName, Component& component) {
    _tracked.push_back(
        {objectName, ComponentRegistry::Instance().NameOf(component), &component, Collect(component)});
}

// A component listed in the object itself wins: the second one of object 3 gives objects, 3,
// components, 1. Otherwise a template instance gives objects, 3, overrides and the type name,
// which SetMember creates if absent. An object with the right name but neither is passed over.
Result<JsonPath> SceneTuningSaver::ComponentPath(const nlohmann::json& document, const Tracked& tracked) {
    static const nlohmann::json none = nlohmann::json::array();
    const auto found = document.is_object() ? document.find("objects") : document.end();
    const nlohmann::json& objects = found != document.end() && found->is_array() ? *found : none;
    for (size_t i = 0; i < objects.size(); ++i) {
        const nlohmann::json& object = objects[i];
        if (!object.is_object() || object.value("name", "") != tracked.objectName) continue;
        if (auto components = object.find("components"); components != object.end() && components->is_array())
            for (size_t j = 0; j < components->size(); ++j)
                if ((*components)[j].is_object() && (*components)[j].value("type", "") == tracked.typeName)
                    return JsonPath{std::string("objects"), i, std::string("components"), j};
        if (object.contains("template"))
            return JsonPath{std::string("objects"), i, std::string("overrides"), tracked.typeName};
    }
    return Status::Fail("no object '" + tracked.objectName + "' with a " + tracked.typeName);
}

Result<SceneTuningSaver::Patch> SceneTuningSaver::Patched(const std::string& text) const {
    // Read as the loader reads it: the file may have changed since it was loaded.
    nlohmann::json document;
    try {
        document = ParseJsonText(text, ScenePath());
    } catch (const LoadError& error) {
        return Status::Fail(error.what());
    }
    // Paths come from the document parsed once above, while the patch's text keeps changing. They
    // stay valid because edits replace or add object members and leave the array positions on the
    // path alone.
    JsonTextPatch patch(text);
    int changed = 0;
    for (const Tracked& tracked : _tracked) {
        Component* component = tracked.component.Get();
        if (!component) continue;
        const nlohmann::json current = Collect(*component);
        std::optional<Result<JsonPath>> path;
        for (auto it = current.begin(); it != current.end(); ++it) {
            if (tracked.saved.contains(it.key()) && tracked.saved[it.key()] == it.value()) continue;
            // Looked up at the first changed field, so an untouched component needs no place in
            // the file.
            if (!path) path = ComponentPath(document, tracked);
            if (!*path) return Status::Fail(ScenePath() + ": " + path->Error());
            if (const Status set = patch.SetMember(**path, it.key(), it.value()); !set)
                return Status::Fail(ScenePath() + ": " + set.Error());
            ++changed;
        }
    }
    return Patch{patch.Text(), changed};
}

Result<int> SceneTuningSaver::Save() {
    const Result<std::string> original = ReadRegularFile(_scenePath);
    if (!original) return original.ToStatus();
    const Result<Patch> patched = Patched(*original);
    if (!patched) return patched.ToStatus();
    if (Status written = WriteFileDurably(_scenePath, patched->text); !written) return written;
    // Reached only after a successful write, so after a failed save the same differences are still
    // found next time.
    for (Tracked& tracked : _tracked)
        if (Component* component = tracked.component.Get()) tracked.saved = Collect(*component);
    return patched->changed;
}

}  // namespace engine
