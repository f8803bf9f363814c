/*
 * Builds scenes from JSON documents and checks the finished tree as well as the text of the load
 * errors. The test components declare their fields through Reflect: one has optional references,
 * one has required ones, and one reports that it takes objects away. The fixture names the
 * document "test.scene.json" and turns a LoadError into text, so tables of faulty documents can be
 * compared with fragments of the expected message. The last test covers which references may point
 * at objects that a component removes.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "support/TestTempDir.h"
#include "support/TestWorld.h"

using engine::Ref;
using engine::SceneObject;
using nlohmann::json;

namespace {
class Target : public engine::Component {};

class Holder : public engine::Component {
public:
    int _count = 1;
    float _speed = 0;
    glm::vec4 _tint{0};
    Ref<Target> _target;
    Ref<engine::Transform> _anchor;
    std::vector<Ref<Target>> _targets;
    // Stays at -1 until Awake runs, which then stores 1 or 0 for a target that was set or not, so
    // a missing call cannot pass for a missing target.
    int awakeSawTarget = -1;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("_count", _count, {.min = 1});
        v.Field("_speed", _speed);
        v.Color("_tint", _tint);
        v.Reference("_target", _target);
        v.Reference("_anchor", _anchor);
        v.ReferenceList("_targets", _targets);
    }
    void Awake() override { awakeSawTarget = _target ? 1 : 0; }
};

// Uses what it holds unchecked, so every reference it has must be set.
class Dependent : public engine::Component {
public:
    Ref<Target> _target;
    Ref<engine::Transform> _anchor;
    std::vector<Ref<Target>> _targets;
    // Being required is what makes the loader refuse a target that some component removes; the
    // same reference in Holder is optional and is let through.
    void Reflect(engine::FieldVisitor& v) override {
        v.Reference("_target", _target, {.required = true});
        v.Reference("_anchor", _anchor, {.required = true});
        v.ReferenceList("_targets", _targets, {.required = true});
    }
};

// Removes its object, or with _childrenOnly what is under it, as an effect or a grid does.
class Remover : public engine::Component {
public:
    bool _childrenOnly = false;
    void Reflect(engine::FieldVisitor& v) override { v.Field("_childrenOnly", _childrenOnly); }
    // Tells the loader what will go and why; the text comes back in brackets at the end of the
    // load error. The answer depends on _childrenOnly, so it is right only once the fields have
    // been read.
    std::optional<engine::ObjectRemoval> RemovesByItself() const override {
        return engine::ObjectRemoval{&Object(), _childrenOnly, false, "it is a test"};
    }
};

class SceneLoaderTest : public TestWorld {
protected:
    // The registry is one for the whole process while the fixture is built for each test, so the
    // same names are registered again every time.
    SceneLoaderTest() {
        engine::ComponentRegistry::Instance().Register<Target>("Target");
        engine::ComponentRegistry::Instance().Register<Holder>("Holder");
        engine::ComponentRegistry::Instance().Register<Remover>("Remover");
        engine::ComponentRegistry::Instance().Register<Dependent>("Dependent");
        engine::RegisterEngineComponents();
    }
    std::vector<SceneObject*> Build(const json& document) {
        return engine::SceneLoader::Build(*scene, document, "test.scene.json");
    }
    std::string ErrorOf(const json& document) {
        try {
            Build(document);
        } catch (const engine::LoadError& error) {
            return error.what();
        }
        return "no error";
    }
};

// Takes the fields by value, so adding the type leaves the caller's document alone. Object 1 has
// the Holder and its child, object 2, the Target: a _target of 2 resolves, whereas 1 exists but is
// of the wrong kind.
json HolderScene(json fields) {
    fields["type"] = "Holder";
    return {{"objects",
             {{{"id", 1}, {"name", "Holder"}, {"components", {fields}}},
              {{"id", 2}, {"name", "Target"}, {"parent", 1}, {"components", {{{"type", "Target"}}}}}}}};
}
}  // namespace

TEST_F(SceneLoaderTest, BuildsTheTreeAndResolvesReferencesBeforeAwake) {
    // The field's type decides what an id stands for: 2 becomes the Target component for _target
    // and the transform for _anchor. Naming it twice in the list keeps both entries.
    auto built = Build(HolderScene(
        {{"_count", 3}, {"_target", 2}, {"_anchor", 2}, {"_targets", {2, 2}}, {"_tint", "#FF800080"}}));
    ASSERT_EQ(built.size(), 2u);
    auto* holder = built[0]->GetComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->_count, 3);
    EXPECT_EQ(holder->_target.Get(), built[1]->GetComponent<Target>());
    EXPECT_EQ(holder->_anchor.Get(), &built[1]->GetTransform());
    EXPECT_EQ(holder->_targets.size(), 2u);
    EXPECT_EQ(holder->awakeSawTarget, 1);
    // Green is the second pair of digits: 80 in hexadecimal is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(holder->_tint.g, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(built[1]->GetTransform().Parent(), &built[0]->GetTransform());
}

TEST_F(SceneLoaderTest, PlacementAndActivityComeFromTheFile) {
    json document = {{"objects",
                      {{{"id", 5},
                        {"name", "A"},
                        {"active", false},
                        {"position", {1, 2, 3}},
                        {"scale", {2, 2, 2}},
                        {"rotation", {0, 90, 0}}}}}};
    SceneObject& a = *Build(document)[0];
    EXPECT_FALSE(a.IsActiveSelf());
    EXPECT_EQ(a.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // The turn of 90 degrees about y leaves Forward along +x. It is compared with a tolerance
    // because the rotation is computed in floats, while the position is taken over exactly.
    EXPECT_NEAR(a.GetTransform().Forward().x, 1.0f, 1e-5);
}

struct BadCase {
    const char* what;
    json document;
    const char* expected;
};

TEST_F(SceneLoaderTest, BadInputGivesAClearErrorAndLeavesNothingBehind) {
    // Each expected text is a fragment of the message. 1e39 fits a double, so it is a valid JSON
    // number, but it lies beyond the largest float, about 3.4e38, and has to be refused before it
    // is narrowed.
    const BadCase cases[] = {
        {"not an object", json::array(), "test.scene.json: expected a JSON object at the top"},
        {"no objects", json::object(), "expected a list \"objects\""},
        {"unknown component",
         {{"objects", {{{"id", 1}, {"name", "A"}, {"components", {{{"type", "Nope"}}}}}}}},
         "test.scene.json: object 'A': unknown component type \"Nope\""},
        {"wrong type", HolderScene({{"_count", "three"}}),
         "test.scene.json: object 'Holder' / Holder / _count: expected an integer >= 1, got \"three\""},
        {"out of range", HolderScene({{"_count", -3}}),
         "object 'Holder' / Holder / _count: expected an integer >= 1, got -3"},
        {"fraction for an integer", HolderScene({{"_count", 1.5}}),
         "_count: expected an integer >= 1, got 1.5"},
        {"dangling reference", HolderScene({{"_target", 99}}),
         "Holder / _target: refers to object 99, which is not in the file"},
        {"reference of the wrong kind", HolderScene({{"_target", 1}}),
         "Holder / _target: object 1 ('Holder') is not an object with Target"},
        {"unknown field", HolderScene({{"_cuont", 2}}), "Holder / _cuont: unknown field"},
        {"bad colour", HolderScene({{"_tint", "#GG0000"}}), "_tint: expected a colour"},
        {"duplicate id", {{"objects", {{{"id", 1}}, {{"id", 1}}}}}, "two objects with id 1"},
        {"missing id", {{"objects", {{{"name", "A"}}}}}, "an object without an integer \"id\""},
        {"parent cycle", {{"objects", {{{"id", 1}, {"parent", 2}}, {{"id", 2}, {"parent", 1}}}}}, "cycle"},
        {"bad position",
         {{"objects", {{{"id", 1}, {"name", "A"}, {"position", {1, 2}}}}}},
         "object 'A' / position: expected a list of 3 numbers"},
        {"beyond float range", HolderScene({{"_speed", 1e39}}),
         "_speed: expected a number within float range"},
        {"beyond float range in a list",
         {{"objects", {{{"id", 1}, {"name", "A"}, {"scale", {1, -1e308, 1}}}}}},
         "object 'A' / scale: expected a number within float range, got -1e+308"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error = ErrorOf(c.document);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // All rows share one scene, so objects left by a failed build would also be counted in the
        // rows after it. The frame runs before the count.
        RunFrames(1);
        EXPECT_EQ(scene->ObjectCount(), 0u);
    }
}

TEST_F(SceneLoaderTest, MalformedJsonFileNamesTheFile) {
    std::string path = TestTempDir() + "/broken.scene.json";
    FILE* file = fopen(path.c_str(), "w");
    // The text breaks off inside an object, so the parser meets the end of the input too early.
    fputs("{\"objects\": [ {\"id\": 1, ", file);
    // Closing writes the buffered text out; until then the reader might find an empty file.
    fclose(file);
    try {
        engine::SceneLoader::ReadJsonFile(path);
        FAIL() << "no error";
    } catch (const engine::LoadError& error) {
        EXPECT_NE(std::string(error.what()).find(path + ": not valid JSON"), std::string::npos)
            << error.what();
    }
    // A file that cannot be found is reported with the same exception type as one that cannot be
    // parsed.
    EXPECT_THROW(engine::SceneLoader::ReadJsonFile(path + ".missing"), engine::LoadError);
}

namespace {
// A dependent holder at the root, its references to 'Kept' unless the case points them elsewhere;
// under it 'Removed' (holding what the case gives it) with a child 'Inner' holding a Target unless
// the case says what, and 'Kept' beside it, with a Target.
json RemovalScene(json holder, json removed, json inner = json::array()) {
    // All references start at 4, which is 'Kept', so a case that changes one field has only that
    // one to be refused for.
    json fields = {{"type", "Dependent"}, {"_target", 4}, {"_anchor", 4}, {"_targets", {4}}};
    // A caller's {} arrives as null, not as an empty object, and update throws on null. Otherwise
    // it replaces key by key: {"_target", 3} leaves _anchor and _targets at 4.
    if (holder.is_object()) fields.update(holder);
    if (inner.empty()) inner.push_back({{"type", "Target"}});
    return {{"objects",
             {{{"id", 1}, {"name", "Holder"}, {"components", {fields}}},
              {{"id", 2}, {"name", "Removed"}, {"parent", 1}, {"components", removed}},
              {{"id", 3}, {"name", "Inner"}, {"parent", 2}, {"components", inner}},
              {{"id", 4}, {"name", "Kept"}, {"parent", 1}, {"components", {{{"type", "Target"}}}}}}}};
}
}  // namespace

TEST_F(SceneLoaderTest, NoReferenceFieldMayPointAtWhatAComponentRemovesByItself) {
    const json remover = json::array({{{"type", "Remover"}}});
    const json childrenOnly = json::array({{{"type", "Remover"}, {"_childrenOnly", true}}});
    const json effect = json::array({{{"type", "ParticleSystem"}}});
    // The error names the field, and in a list the entry: {4, 3} fails at index 1, since 4 stays.
    // The effect row gives 'Inner' a ParticleSystem too, because an object that an effect removes
    // may hold only particle systems, and the usual Target would bring a different error.
    const BadCase cases[] = {
        {"a transform of the removed object", RemovalScene({{"_anchor", 2}}, remover),
         "test.scene.json: object 'Holder' / Dependent / _anchor: points at 'Removed', which the Remover on "
         "'Removed' removes (it is a test)"},
        {"a component under it", RemovalScene({{"_target", 3}}, remover),
         "Dependent / _target: points at 'Inner'"},
        {"one entry of a list", RemovalScene({{"_targets", {4, 3}}}, remover),
         "Dependent / _targets[1]: points at 'Inner'"},
        {"a child of a grid", RemovalScene({{"_target", 3}}, childrenOnly),
         "Dependent / _target: points at 'Inner'"},
        {"an empty object an effect is on", RemovalScene({{"_anchor", 2}}, effect, effect),
         "Dependent / _anchor: points at 'Removed', which the ParticleSystem on 'Removed' removes (an effect "
         "removes its object when done)"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(ErrorOf(c.document).find(c.expected), std::string::npos) << ErrorOf(c.document);
    }
    // What stays may be held, and what goes may hold what goes with it.
    const json fine[] = {
        RemovalScene({{"_target", 4}, {"_anchor", 2}}, childrenOnly),
        RemovalScene({{"_target", 4}}, remover),
        RemovalScene(
            {}, remover,
            json::array(
                {{{"type", "Dependent"}, {"_target", 4}, {"_anchor", 2}, {"_targets", json::array()}}})),
        // An optional reference reads as none once its target is gone, as when the file leaves it out.
        {{"objects",
          {{{"id", 1}, {"name", "Holder"}, {"components", {{{"type", "Holder"}, {"_anchor", 2}}}}},
           {{"id", 2}, {"name", "Removed"}, {"parent", 1}, {"components", remover}}}}},
    };
    // These documents are built into one scene one after another with the same ids, which works
    // because an id has to be unique only within its own document.
    for (const json& document : fine) EXPECT_EQ(ErrorOf(document), "no error") << document.dump();
}
