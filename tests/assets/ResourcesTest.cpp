/*
 * Writes small template files into a temporary folder, makes it a world's asset root and checks
 * what resource loading and the scene loader make of them. Loading a path gives a Prefab typed by
 * the component wanted on it, or an empty one. Instantiating that Prefab builds a copy, and a
 * scene document can also name the path as its template and override fields of the copy. Each test
 * writes its files before the path is first loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/assets/AssetFolder.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/AppServices.h"
#include "engine/core/EulerAngles.h"
#include "framework/OrvoResourceCommon.h"
#include "support/StartUpTypes.h"
#include "support/TestTempDir.h"
#include "support/TestWorld.h"

namespace {
class Marker : public engine::Component {};
class Other : public engine::Component {};
class Tunable : public engine::Component {
public:
    float _speed = 0;
    // Starts false, so a test can see that Awake ran on a component that came out of a template.
    bool awake = false;
    void Reflect(engine::FieldVisitor& v) override { v.Field("_speed", _speed); }
    void Awake() override { awake = true; }
};

// Looks, while its fields are read, for a Marker anywhere in the scene.
class MarkerSeeker : public engine::Component {
public:
    bool sawMarker = false;
    void Reflect(engine::FieldVisitor&) override {
        // Finds only a Marker attached by the time Reflect is called, so the flag records the
        // order in which the loader attaches components and reads fields.
        sawMarker = Object().GetScene().FindObjectOfType<Marker>() != nullptr;
    }
};

// These names are what the documents below give as "type"; being initialisers at namespace scope,
// the calls run before the tests do.
const bool MarkerRegistered = RegisterAtStartUp<Marker>("Marker");
const bool OtherRegistered = RegisterAtStartUp<Other>("Other");
const bool TunableRegistered = RegisterAtStartUp<Tunable>("Tunable");
const bool MarkerSeekerRegistered = RegisterAtStartUp<MarkerSeeker>("MarkerSeeker");

// A resource folder of the test's own, the world's asset root.
class ResourcesTest : public TestWorld {
protected:
    ResourcesTest() {
        _root = TestTempDir() + "/resources-test";
        // Does not fail when the folder is there already, so the fixture can be set up again over
        // an earlier one.
        std::filesystem::create_directories(_root + "/Prefabs");
        // The unnamed stream is destroyed at the end of the statement, which writes the file out
        // before anything reads it. The other template files below rely on the same.
        std::ofstream(_root + "/Prefabs/Thing.prefab.json")
            << R"({"objects": [{"id": 1, "name": "Thing", "components": [{"type": "Marker"}]},
                               {"id": 2, "name": "Part", "parent": 1}]})";
        world->GetAppServices().SetAssetRoot(_root);
    }
    template <class T>
    engine::Prefab<T> Load(const std::string& path, AssetLoadType type = AssetLoadType::Builtin) {
        return OrvoResourceCommon::Load<T>(*scene, path, type);
    }
    std::string _root;
};

}  // namespace

TEST_F(ResourcesTest, LoadFindsTheTemplateWhateverTheLoadType) {
    for (AssetLoadType type : {AssetLoadType::DL, AssetLoadType::Builtin, AssetLoadType::BuiltInEncrypt}) {
        auto prefab = Load<Marker>("Prefabs/Thing", type);
        ASSERT_TRUE(prefab);
        // The file on disk is Prefabs/Thing.prefab.json; callers leave the ending out, and Path
        // gives back that short form.
        EXPECT_EQ(prefab.Source()->Path(), "Prefabs/Thing");
    }
}

TEST_F(ResourcesTest, WrongTypeOrMissingPathYieldsNone) {
    // The template exists but holds no Other, and a Prefab typed by a component needs that
    // component.
    EXPECT_FALSE(Load<Other>("Prefabs/Thing"));
    EXPECT_FALSE(Load<Marker>("Prefabs/Missing"));
    // Followed literally, this path leads back to the file that loads above, so it has to be
    // refused for stepping out of the root, not because nothing is there.
    EXPECT_FALSE(Load<Marker>("../resources-test/Prefabs/Thing"));
    // Asked for as a plain SceneObject, the template needs no particular component.
    EXPECT_TRUE(Load<engine::SceneObject>("Prefabs/Thing"));
}

TEST_F(ResourcesTest, InstantiateBuildsACopyUnderTheParent) {
    auto& parent = Make("parent");
    auto prefab = Load<Marker>("Prefabs/Thing");
    Marker* first = prefab.Instantiate(&parent.GetTransform());
    Marker* second = prefab.Instantiate(&parent.GetTransform());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetTransform().Parent(), &parent.GetTransform());
    // The one child is this copy's own 'Part'; the parent's two children are the roots of the two
    // copies.
    EXPECT_EQ(first->GetTransform().ChildCount(), 1);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 2);
}

TEST_F(ResourcesTest, PathTheFileSystemRejectsFindsNoTemplate) {
    // Common file systems allow about 255 characters in a name, so 5000 make the lookup itself
    // fail rather than report a missing file. That must end as an empty Prefab here and as a
    // LoadError in a scene, not as a file system exception.
    const std::string tooLong = "Prefabs/" + std::string(5000, 'x');
    EXPECT_FALSE(Load<engine::SceneObject>(tooLong));
    nlohmann::json scene = {{"objects", {{{"id", 1}, {"template", tooLong}}}}};
    // The local document hides the fixture's member of the same name, hence this->.
    EXPECT_THROW(engine::SceneLoader::Build(*this->scene, scene, "test"), engine::LoadError);
}

TEST_F(ResourcesTest, CopyThatCannotBeBuiltIsNoneInsteadOfAnException) {
    // The text is valid JSON and names a Marker, so loading works; the unknown field comes to
    // light only when a copy is built.
    std::ofstream(_root + "/Prefabs/Broken.prefab.json")
        << R"({"objects": [{"id": 1, "name": "Broken", "components": [{"type": "Marker", "_typo": 1}]}]})";
    auto prefab = Load<Marker>("Prefabs/Broken");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab.Instantiate(nullptr), nullptr);
    // Instantiate answers with null alone; CheckBuild is the way to learn the reason.
    EXPECT_NE(prefab.Source()->CheckBuild(*scene).Error().find("_typo: unknown field"), std::string::npos);
    // A Prefab that holds no template gives null as well.
    EXPECT_EQ(engine::Prefab<Marker>().Instantiate(nullptr), nullptr);
}

TEST_F(ResourcesTest, CheckedBuildLeavesNothingBehind) {
    auto prefab = Load<Marker>("Prefabs/Thing");
    EXPECT_EQ(prefab.Source()->CheckBuild(*scene).Error(), "");
    // The objects are counted after a frame has run, so the trial build has to be gone by then,
    // not at the moment CheckBuild returns.
    RunFrames(1);
    EXPECT_EQ(scene->ObjectCount(), 0u);
}

TEST_F(ResourcesTest, TemplatesHoldingItselfStopAtTheNestingLimit) {
    // Ten copies of itself: walking every instance of every instance would never end.
    nlohmann::json mirror = {{"objects", {{{"id", 1}, {"name", "Mirror"}}}}};
    // Ids 2 to 11 are the ten copies. Each level multiplies them by ten, so 16 full levels would
    // mean 10 to the power of 16 instances; the limit has to stop the build on its way down, not
    // after a level is complete.
    for (int id = 2; id <= 11; ++id)
        mirror["objects"].push_back({{"id", id}, {"parent", 1}, {"template", "Prefabs/Mirror"}});
    std::ofstream(_root + "/Prefabs/Mirror.prefab.json") << mirror.dump();
    nlohmann::json scene = {{"objects", {{{"id", 1}, {"template", "Prefabs/Mirror"}}}}};
    try {
        engine::SceneLoader::Build(*this->scene, scene, "test");
        FAIL() << "built";
    } catch (const engine::LoadError& error) {
        EXPECT_NE(std::string(error.what()).find("templates inside templates more than 16 deep"),
                  std::string::npos)
            << error.what();
    }
    auto copies = Load<engine::SceneObject>("Prefabs/Mirror");
    // Loading the template works although building it cannot. Holds has to come to an end on a
    // template that contains itself, and answers false since no Marker is found at any level.
    EXPECT_FALSE(copies.Source()->Holds(*world, "Marker"));
    EXPECT_TRUE(Load<Marker>("Prefabs/Thing").Source()->Holds(*world, "Marker"));
}

TEST_F(ResourcesTest, SceneObjectsCanBeTemplateInstancesWithOverrides) {
    std::ofstream(_root + "/Prefabs/Tuned.prefab.json")
        << R"({"objects": [{"id": 1, "name": "Tuned", "components": [{"type": "Tunable", "_speed": 1}]},
                           {"id": 2, "name": "Inner", "parent": 1}]})";
    // One template is used twice: 'Fast' sits under 'Holder' with _speed 5 in place of the
    // template's 1, while 'Plain' is at the root and changes nothing but its name.
    nlohmann::json scene = {{"objects",
                             {{{"id", 1}, {"name", "Holder"}},
                              {{"id", 2},
                               {"name", "Fast"},
                               {"parent", 1},
                               {"template", "Prefabs/Tuned"},
                               {"position", {3, 0, 0}},
                               {"overrides", {{"Tunable", {{"_speed", 5}}}}}},
                              {{"id", 3}, {"name", "Plain"}, {"template", "Prefabs/Tuned"}}}}};
    auto built = engine::SceneLoader::Build(*this->scene, scene, "test");
    ASSERT_EQ(built[0]->GetTransform().ChildCount(), 1);
    engine::SceneObject* fast = &built[0]->GetTransform().Child(0)->Object();
    EXPECT_EQ(fast->Name(), "Fast");
    EXPECT_EQ(fast->GetComponent<Tunable>()->_speed, 5);
    EXPECT_TRUE(fast->GetComponent<Tunable>()->awake);
    EXPECT_EQ(fast->GetTransform().LocalPosition(), glm::vec3(3, 0, 0));
    // This child is the template's 'Inner', which comes along with the instance.
    EXPECT_EQ(fast->GetTransform().ChildCount(), 1);
    auto roots = this->scene->RootObjects();
    ASSERT_EQ(roots.size(), 2u);
    // 'Fast' has a parent and is no root, so the roots are 'Holder' and then 'Plain', which still
    // has the template's speed.
    EXPECT_EQ(roots[1]->GetComponent<Tunable>()->_speed, 1);

    // Other is a registered type, but the template has none; the build has to throw rather than
    // leave the override out.
    nlohmann::json bad = {
        {"objects", {{{"id", 1}, {"template", "Prefabs/Tuned"}, {"overrides", {{"Other", {}}}}}}}};
    EXPECT_THROW(engine::SceneLoader::Build(*this->scene, bad, "test"), engine::LoadError);
    nlohmann::json missing = {{"objects", {{{"id", 1}, {"template", "Prefabs/Nope"}}}}};
    EXPECT_THROW(engine::SceneLoader::Build(*this->scene, missing, "test"), engine::LoadError);
}

TEST_F(ResourcesTest, TemplateInstanceFieldsAreReadOnceEveryComponentOfTheSceneExists) {
    std::ofstream(_root + "/Prefabs/Seeker.prefab.json")
        << R"({"objects": [{"id": 1, "name": "Seeker", "components": [{"type": "MarkerSeeker"}]}]})";
    // The Marker's object is listed after the instance. Reading the fields object by object would
    // call the seeker's Reflect before that Marker existed and leave sawMarker false.
    nlohmann::json scene = {{"objects",
                             {{{"id", 1}, {"template", "Prefabs/Seeker"}},
                              {{"id", 2}, {"name", "Marked"}, {"components", {{{"type", "Marker"}}}}}}}};
    auto built = engine::SceneLoader::Build(*this->scene, scene, "test");
    ASSERT_EQ(built.size(), 2u);
    EXPECT_TRUE(built[0]->GetComponent<MarkerSeeker>()->sawMarker);
}

namespace {
// A root with a tunable child "Arm", a plain child "Hand" under it, and two children both named "Twin".
class ObjectOverridesTest : public ResourcesTest {
protected:
    // The base constructor has already run and made the Prefabs folder. 'Hand' lies two levels
    // down, so a search of the root's direct children alone would miss it.
    ObjectOverridesTest() {
        std::ofstream(_root + "/Prefabs/Rig.prefab.json") << R"({"objects": [
            {"id": 1, "name": "Rig", "components": [{"type": "Tunable", "_speed": 1}]},
            {"id": 2, "name": "Arm", "parent": 1, "position": [1, 2, 3], "components": [{"type": "Tunable", "_speed": 2}]},
            {"id": 3, "name": "Hand", "parent": 2, "scale": [2, 2, 2]},
            {"id": 4, "name": "Twin", "parent": 1}, {"id": 5, "name": "Twin", "parent": 1}]})";
    }
    // The instance is called 'Mine' and the template's root 'Rig', so an error shows which of the
    // two it names.
    static nlohmann::json Instance(nlohmann::json overrides) {
        return {{"objects",
                 {{{"id", 7}, {"name", "Mine"}, {"template", "Prefabs/Rig"}, {"overrides", overrides}}}}};
    }
    std::string ErrorOf(const nlohmann::json& overrides) {
        try {
            engine::SceneLoader::Build(*scene, Instance(overrides), "test");
        } catch (const engine::LoadError& error) {
            return error.what();
        }
        // None of the expected texts occurs in this one, so a build that wrongly succeeds fails
        // the comparison too.
        return "no error";
    }
};
}  // namespace

TEST_F(ObjectOverridesTest, NamedTemplateObjectsTakeTheirPlacementAndFieldsFromTheInstance) {
    // A component name at the top level addresses the instance's root; under "objects" each key
    // names an object inside the template and takes placement, activity and component fields
    // together.
    nlohmann::json overrides = {{"Tunable", {{"_speed", 10}}},
                                {"objects",
                                 {{"Arm", {{"position", {0, 5, 0}}, {"Tunable", {{"_speed", 20}}}}},
                                  {"Hand", {{"rotation", {0, 90, 0}}, {"active", false}}}}}};
    auto built = engine::SceneLoader::BuildWithIds(*scene, Instance(overrides), "test");
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].object->GetComponent<Tunable>()->_speed, 10);
    std::map<std::string, engine::SceneObject*> named;
    // The map keeps one object per name, so it cannot tell the two Twins apart; the checks below
    // use only 'Arm' and 'Hand'.
    for (const auto& [name, object] : built[0].templateObjects) named[name] = object;
    // Each count is 0 or 1, so 2 means that both are there. This has to stop the test first,
    // because operator[] would insert a null pointer for a missing name and the lines below would
    // follow it.
    ASSERT_EQ(named.count("Arm") + named.count("Hand"), 2u);
    EXPECT_EQ(named.count("Rig"), 0u) << "the root is the instance itself";
    EXPECT_EQ(named["Arm"]->GetComponent<Tunable>()->_speed, 20);
    EXPECT_EQ(named["Arm"]->GetTransform().LocalPosition(), glm::vec3(0, 5, 0));
    EXPECT_EQ(named["Hand"]->GetTransform().LocalScale(), glm::vec3(2)) << "what is not overridden stays";
    EXPECT_FALSE(named["Hand"]->IsActiveSelf());
    const glm::quat turned = engine::QuaternionFromEulerDegrees({0, 90, 0});
    // A quaternion and its negative are the same rotation, so a dot product of 1 or of -1 means
    // equal; hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(named["Hand"]->GetTransform().LocalRotation(), turned)), 1.0f, 1e-5f);

    // Built after the overridden instance and from the same template, so a speed of 20 here would
    // mean that the first build had written into the template itself.
    auto plain = engine::SceneLoader::BuildWithIds(*scene, Instance(nlohmann::json::object()), "test");
    for (const auto& [name, object] : plain[0].templateObjects) {
        if (name != "Arm") continue;
        EXPECT_EQ(object->GetComponent<Tunable>()->_speed, 2) << "another instance keeps the template's";
    }
}

TEST_F(ObjectOverridesTest, OverridesThatCannotBePlacedNameTheInstanceAndTheObject) {
    // The rows keep three failures apart: 'Leg' is not in the template, 'Twin' is there twice so
    // the name cannot choose one, and 'Hand' is found but has no Tunable.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"objects": {"Leg": {"position": [0, 1, 0]}}})",
         "object 'Mine' / overrides / objects / Leg: the template has no object of this name"},
        {R"({"objects": {"Twin": {"position": [0, 1, 0]}}})",
         "object 'Mine' / overrides / objects / Twin: the template has two objects of this name"},
        {R"({"objects": {"Hand": {"Tunable": {"_speed": 3}}}})",
         "object 'Mine' / overrides / objects / Hand: the object has no Tunable"},
        {R"({"objects": {"Arm": {"Tunable": {"_sped": 3}}}})",
         "objects / Arm / Tunable / _sped: unknown field"},
        {R"({"objects": {"Arm": {"position": "up"}}})", "objects / Arm / position"},
        {R"({"objects": [1, 2]})",
         "object 'Mine' / overrides / objects: expected {\"Object name\": {fields}}"},
    };
    for (const auto& [overrides, expected] : cases) {
        const std::string error = ErrorOf(nlohmann::json::parse(overrides));
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

TEST_F(ResourcesTest, TwoWorldsReadTheirOwnFoldersSideBySide) {
    const std::string otherRoot = TestTempDir() + "/resources-test-other";
    std::filesystem::create_directories(otherRoot + "/Prefabs");
    // The same relative path as in the first folder but with another component and name, so a
    // template taken from the wrong folder shows at once.
    std::ofstream(otherRoot + "/Prefabs/Thing.prefab.json")
        << R"({"objects": [{"id": 1, "name": "Other Thing", "components": [{"type": "Other"}]}]})";
    engine::World other;
    other.GetAppServices().SetAssetRoot(otherRoot);

    auto mine = Load<Marker>("Prefabs/Thing");
    auto theirs = OrvoResourceCommon::Load<Other>(other.GetScene(), "Prefabs/Thing", AssetLoadType::Builtin);
    ASSERT_TRUE(mine);
    ASSERT_TRUE(theirs);
    EXPECT_FALSE(OrvoResourceCommon::Load<Marker>(other.GetScene(), "Prefabs/Thing", AssetLoadType::Builtin));
    // By now the other world has loaded this path with an Other on it; templates kept by path
    // alone, without regard to the world, could hand that one over here.
    EXPECT_FALSE(Load<Other>("Prefabs/Thing")) << "each world's template of the path is its own";
    EXPECT_EQ(engine::Resources::Root(*world), _root);
    EXPECT_EQ(engine::Resources::Root(other), otherRoot);
    EXPECT_EQ(theirs.Instantiate(other.GetScene())->Object().Name(), "Other Thing");
    EXPECT_EQ(mine.Instantiate(*scene)->Object().Name(), "Thing");

    engine::World plain;
    EXPECT_EQ(engine::Resources::Root(plain), engine::DefaultAssetFolder()) << "until one is set";
}
