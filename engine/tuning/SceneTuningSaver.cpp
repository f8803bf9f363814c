/*
 * Finds which tracked fields have changed and patches them into the scene's text. Track takes a
 * snapshot of a component through Collect; Patched collects again, compares with the snapshot and
 * hands the differences to a JsonTextPatch. Save wraps this in reading and writing the file, and
 * renews the snapshots only after the write succeeds.
 */
#include "engine/tuning/SceneTuningSaver.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonDepth.h"
#include "engine/core/DurableFile.h"
#include "engine/core/RegularFile.h"
#include "engine/tuning/JsonFieldCollector.h"

namespace engine {

nlohmann::json SceneTuningSaver::Collect(Component& component) {
    JsonFieldCollector collector;
    component.Reflect(collector);
    return collector.Values();
}

// The snapshot is the baseline for later comparison, so a value changed before this call is not
// seen as a change.
void SceneTuningSaver::Track(const std::string& objectName, Component& component) {
    _tracked.push_back(
        {objectName, ComponentRegistry::Instance().NameOf(component), &component, Collect(component)});
}

JsonPath SceneTuningSaver::ComponentPath(const nlohmann::json& document, const Tracked& tracked) {
    const nlohmann::json& objects = document.at("objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        const nlohmann::json& object = objects[i];
        if (object.value("name", "") != tracked.objectName) continue;
        if (auto components = object.find("components"); components != object.end())
            for (size_t j = 0; j < components->size(); ++j)
                if ((*components)[j].value("type", "") == tracked.typeName)
                    return {std::string("objects"), i, std::string("components"), j};
        // A template instance need not list the component itself. The overrides path may not exist
        // yet; SetMember creates what is missing.
        if (object.contains("template"))
            return {std::string("objects"), i, std::string("overrides"), tracked.typeName};
    }
    throw std::runtime_error("no object '" + tracked.objectName + "' with a " + tracked.typeName);
}

std::string SceneTuningSaver::Patched(const std::string& text, int* changedCount) const {
    // Read as the loader reads it: the file may have changed since it was loaded.
    const nlohmann::json document = ParseJsonText(text, ScenePath());
    JsonTextPatch patch(text);
    int changed = 0;
    for (const Tracked& tracked : _tracked) {
        Component* component = tracked.component.Get();
        // A component that is gone is passed over, and its entry in the file stays as it is.
        if (!component) continue;
        const nlohmann::json current = Collect(*component);
        JsonPath path;
        for (auto it = current.begin(); it != current.end(); ++it) {
            // The contains test must come first: operator[] on a const JSON object requires the
            // key to exist. A field absent from the snapshot counts as changed.
            if (tracked.saved.contains(it.key()) && tracked.saved[it.key()] == it.value()) continue;
            // Looked up at the first difference only, so an unchanged component need not be in the
            // file. The indices stay valid while patching, since SetMember adds no array elements.
            if (path.empty()) path = ComponentPath(document, tracked);
            patch.SetMember(path, it.key(), it.value());
            ++changed;
        }
    }
    if (changedCount) *changedCount = changed;
    return patch.Text();
}

Result<int> SceneTuningSaver::Save() {
    const Result<std::string> original = ReadRegularFile(_scenePath);
    if (!original) return original.ToStatus();
    int changed = 0;
    std::string text;
    try {
        text = Patched(*original, &changed);
    } catch (const std::runtime_error& error) {  // the file no longer holds what is tracked
        return Status::Fail(_scenePath + ": " + error.what());
    }
    // Returning here leaves the snapshots alone, so the next Save tries the same changes again.
    if (Status written = WriteFileDurably(_scenePath, text); !written) return written;
    for (Tracked& tracked : _tracked)
        if (Component* component = tracked.component.Get()) tracked.saved = Collect(*component);
    return changed;
}

}  // namespace engine
