#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "framework/OrvoResourceCommon.h"
#include "support/TestWorld.h"

namespace {
class Marker : public engine::Component {};
class Other : public engine::Component {};

class ResourcesTest : public TestWorld {
protected:
    ResourcesTest() {
        engine::ComponentRegistry::Instance().Register<Marker>("Marker");
        engine::ComponentRegistry::Instance().Register<Other>("Other");
        _root = testing::TempDir() + "/resources-test";
        std::filesystem::create_directories(_root + "/Prefabs");
        std::ofstream(_root + "/Prefabs/Thing.prefab.json")
            << R"({"objects": [{"id": 1, "name": "Thing", "components": [{"type": "Marker"}]},
                               {"id": 2, "name": "Part", "parent": 1}]})";
        engine::Resources::SetRoot(_root);
    }
    ~ResourcesTest() override { engine::Resources::SetRoot(FERRIS_ASSET_DIR); }
    std::string _root;
};
}  // namespace

TEST_F(ResourcesTest, LoadFindsTheTemplateWhateverTheLoadType) {
    for (AssetLoadType type : {AssetLoadType::DL, AssetLoadType::Builtin, AssetLoadType::BuiltInEncrypt}) {
        auto prefab = OrvoResourceCommon::Load<Marker>("Prefabs/Thing", type);
        ASSERT_TRUE(prefab);
        EXPECT_EQ(prefab.Source()->Path(), "Prefabs/Thing");
    }
}

TEST_F(ResourcesTest, WrongTypeOrMissingPathYieldsNone) {
    EXPECT_FALSE(OrvoResourceCommon::Load<Other>("Prefabs/Thing", AssetLoadType::Builtin));
    EXPECT_FALSE(OrvoResourceCommon::Load<Marker>("Prefabs/Missing", AssetLoadType::Builtin));
    EXPECT_FALSE(OrvoResourceCommon::Load<Marker>("../resources-test/Prefabs/Thing", AssetLoadType::Builtin));
    EXPECT_TRUE(OrvoResourceCommon::Load<engine::SceneObject>("Prefabs/Thing", AssetLoadType::Builtin));
}

TEST_F(ResourcesTest, InstantiateBuildsACopyUnderTheParent) {
    auto& parent = Make("parent");
    auto prefab = OrvoResourceCommon::Load<Marker>("Prefabs/Thing", AssetLoadType::Builtin);
    Marker* first = prefab.Instantiate(&parent.GetTransform());
    Marker* second = prefab.Instantiate(&parent.GetTransform());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(first->GetTransform().ChildCount(), 1);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 2);
}
