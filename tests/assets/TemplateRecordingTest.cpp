/*
 * Copies each template found under the asset folder twice from one fresh Template, first from its
 * file and then again, and requires both copies to describe alike. Describe flattens a copy into
 * JSON: CollectSubtree fixes an order of its objects, JsonFieldCollector takes the field values,
 * and ReferenceIndices turns pointers into positions in that order. Pointers differ between two
 * copies while positions do not, and that is what makes the descriptions comparable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/tuning/JsonFieldCollector.h"
#include "support/GameWorld.h"

// Later copies of a template are built from a recording of the first instead of from its file; they
// must come out as the file would have made them.
namespace {
using nlohmann::json;

// Where each reference field of a copy points, as an index into the copy's own objects.
class ReferenceIndices final : public engine::FieldVisitor {
public:
    explicit ReferenceIndices(const std::vector<engine::SceneObject*>& objects) : _objects(objects) {}
    json values = json::array();

    void Visit(std::string_view name, const engine::FieldRef& field, const engine::FieldOptions&) override {
        engine::VisitField(engine::FieldCases{
                               [&](const engine::ReferenceField& f) {
                                   // Becomes a two-element array such as ["target", 2]. Nested
                                   // fields visit with this same object, so their entries land in
                                   // the same flat list, in visiting order and without the outer
                                   // field's name.
                                   values.push_back({std::string(name), IndexOf(f.slot.Current())});
                               },
                               [&](const engine::ReferenceListField& f) {
                                   json list = json::array();
                                   for (const engine::SceneObject* target : f.slot.Current())
                                       list.push_back(IndexOf(target));
                                   values.push_back({std::string(name), list});
                               },
                               [&](const engine::NestedField& f) { f.fields(*this); },
                               [&](const engine::NestedListField& f) {
                                   for (size_t i = 0; i < f.size; ++i) f.entry(i, *this);
                               },
                               // Values are compared through the collector.
                               [](const auto&) {},
                           },
                           field);
    }

private:
    // -2 for an object outside the copy, -1 for none.
    int IndexOf(const engine::SceneObject* target) const {
        // In a copy listed as root, arm, hand, a reference to hand gives 2. A reference in the
        // second copy that still pointed into the first would give -2, and so show up as a
        // difference.
        if (!target) return -1;
        for (size_t i = 0; i < _objects.size(); ++i)
            if (_objects[i] == target) return static_cast<int>(i);
        return -2;
    }
    // Held by reference: the list must outlive the visitor and be complete before the visit.
    const std::vector<engine::SceneObject*>& _objects;
};

// Parent first, then each child with its whole subtree before the next sibling, so the root is
// always at 0. The order of siblings is part of what gets compared.
void CollectSubtree(engine::SceneObject& object, std::vector<engine::SceneObject*>& out) {
    out.push_back(&object);
    for (engine::Transform* child : object.GetTransform().Children()) CollectSubtree(child->Object(), out);
}

// Everything a copy is made of, references as positions within the copy.
json Describe(engine::SceneObject& root) {
    std::vector<engine::SceneObject*> objects;
    // All objects are collected before any component is reflected, since a reference may point to
    // an object further down the list.
    CollectSubtree(root, objects);
    json description = json::array();
    for (engine::SceneObject* object : objects) {
        const engine::Transform& transform = object->GetTransform();
        const glm::vec3 p = transform.LocalPosition(), s = transform.LocalScale();
        const glm::quat r = transform.LocalRotation();
        json entry = {{"name", object->Name()},
                      {"active", object->IsActiveSelf()},
                      {"placement", {p.x, p.y, p.z, r.w, r.x, r.y, r.z, s.x, s.y, s.z}}};
        // Each component is reflected twice, once for its values and once for its references. The
        // visitors are made anew each time, so nothing carries over from the component before.
        for (const auto& component : object->Components()) {
            engine::JsonFieldCollector values;
            component->Reflect(values);
            ReferenceIndices references(objects);
            component->Reflect(references);
            // The "components" key comes into being with the first push, so an object without
            // components has no such key in either description.
            entry["components"].push_back({{"type", engine::ComponentRegistry::Instance().NameOf(*component)},
                                           {"values", values.Values()},
                                           {"references", references.values}});
        }
        description.push_back(entry);
    }
    return description;
}

// Returns paths relative to the asset folder without the suffix, because the test hands the suffix
// to FilePath separately: rides/wheel.prefab.json under the root becomes "rides/wheel".
std::vector<std::string> ShippedTemplates() {
    std::vector<std::string> paths;
    const std::filesystem::path root = std::string(FERRIS_ASSET_DIR);
    for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = file.path().filename().string();
        const std::string suffix = ".prefab.json";
        // Strictly longer than the suffix, so a file named just ".prefab.json" does not yield a
        // template without a name.
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            std::string relative = std::filesystem::relative(file.path(), root).string();
            paths.push_back(relative.substr(0, relative.size() - suffix.size()));
        }
    }
    return paths;
}

class TemplateRecordingTest : public GameWorld {};
}  // namespace

TEST_F(TemplateRecordingTest, EveryShippedTemplateCopiedAgainComesOutAsItsFileMakesIt) {
    StartGame();
    const std::vector<std::string> templates = ShippedTemplates();
    // With an empty or nearly empty list the loop below would pass without having compared much.
    ASSERT_GE(templates.size(), 5u);
    int withInnerReferences = 0, recorded = 0;
    for (const std::string& path : templates) {
        SCOPED_TRACE(path);
        // A template of its own, so its first copy here is the one built from the file.
        engine::Template fresh(path, std::make_shared<const nlohmann::json>(engine::SceneLoader::ReadJsonFile(
                                         engine::Resources::FilePath(*world, path, ".prefab.json"))));
        const nlohmann::json fromFile = Describe(fresh.Instantiate(*scene, nullptr));
        // Asked after the first copy, which is the one that makes the recording. A template that
        // is not recorded is still compared; it merely does not count here.
        recorded += fresh.BuildsFromRecording();
        const nlohmann::json fromRecording = Describe(fresh.Instantiate(*scene, nullptr));
        // The differences only: a whole copy is thousands of values.
        const nlohmann::json differences = nlohmann::json::diff(fromFile, fromRecording);
        // The diff is a JSON Patch, an array of operations that is empty when both sides are
        // equal.
        EXPECT_TRUE(differences.empty()) << differences.dump();
        const std::string text = fromRecording.dump();
        // Each reference entry is itself an array, so a component with reference fields dumps as
        // [[ while one without dumps as [].
        if (text.find("\"references\":[[") != std::string::npos) ++withInnerReferences;
    }
    // Integer division: of 5 templates more than 2 must be recorded, so at least 3.
    EXPECT_GT(recorded, static_cast<int>(templates.size()) / 2) << "most templates should be recorded";
    EXPECT_GT(withInnerReferences, 0) << "no template wires its own objects: the reference check saw nothing";
}
