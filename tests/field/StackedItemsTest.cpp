/*
 * Loads StackedItems grids from JSON scenes put together in code and checks both the copies they
 * make and the errors they raise while loading. The fixture writes a small crate prefab to a
 * temporary folder and makes that folder the asset root, so the template paths in the documents
 * lead to real files. Tests of the copies build an inactive pile, enable it, run a frame and then
 * look at its children. Tests of the load rules compare the whole error text, and the last test
 * expects a position request on an empty grid to stop the process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/LoadError.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/AppServices.h"
#include "engine/core/Assert.h"
#include "field/StackedItems.h"
#include "game/GameComponents.h"
#include "support/DeathTests.h"
#include "support/TestTempDir.h"
#include "support/TestWorld.h"

using engine::Ref;
using engine::SceneObject;

namespace {
class StackedItemsTest : public TestWorld {
protected:
    // Component types are registered here, before a test loads a document that names
    // "StackedItems". The crate's own position of 9, 9, 9 is far from every expected slot, so a
    // copy that kept it would fail the position check, and the Lid shows whether children are
    // copied too.
    StackedItemsTest() {
        RegisterGameComponents();
        std::string root = TestTempDir() + "/stacked-items-test";
        std::filesystem::create_directories(root + "/Prefabs");
        std::ofstream(root + "/Prefabs/Crate.prefab.json")
            << R"({"objects": [{"id": 1, "name": "Crate", "position": [9, 9, 9]}, {"id": 2, "name": "Lid", "parent": 1}]})";
        world->GetAppServices().SetAssetRoot(root);
    }

    // An inactive pile with two leftover children; enabling it is up to the test.
    StackedItems& MakePile(int x, int y, int z) {
        // The interval differs on each axis, so swapped axes show up as wrong positions.
        nlohmann::json document = {{"objects",
                                    {{{"id", 1},
                                      {"name", "Pile"},
                                      {"active", false},
                                      {"components",
                                       {{{"type", "StackedItems"},
                                         {"itemTemplate", "Prefabs/Crate"},
                                         {"xCount", x},
                                         {"yCount", y},
                                         {"zCount", z},
                                         {"interval", {1, 0.5, 2}}}}}},
                                     {{"id", 2}, {"name", "leftover"}, {"parent", 1}},
                                     {{"id", 3}, {"name", "leftover"}, {"parent", 1}}}}};
        return *engine::SceneLoader::Build(*scene, document, "test")[0]->GetComponent<StackedItems>();
    }

    // Destroyed children can stay attached until the frame ends. Skipping those already marked
    // keeps the leftovers from shifting the indices of the copies.
    static std::vector<SceneObject*> Children(const StackedItems& pile) {
        std::vector<SceneObject*> children;
        for (engine::Transform* child : pile.GetTransform().Children())
            if (!child->Object().IsDestroyRequested()) children.push_back(&child->Object());
        return children;
    }
};
}  // namespace

TEST_F(StackedItemsTest, FillsTheGridAlongXThenZThenUpward) {
    StackedItems& pile = MakePile(2, 3, 2);
    pile.Object().SetActive(true);
    RunFrames(1);
    std::vector<SceneObject*> copies = Children(pile);
    ASSERT_EQ(copies.size(), 12u);
    EXPECT_EQ(pile.GetTransform().ChildCount(), 12) << "the leftovers are gone by the end of the frame";
    for (SceneObject* copy : copies) {
        EXPECT_EQ(copy->Name(), "Crate");
        EXPECT_EQ(copy->GetTransform().ChildCount(), 1) << "a whole copy of the template";
    }
    // With 2 along x and 2 along z, a copy's index is x + 2 * (z + 2 * y). Index 11 is therefore x
    // 1, z 1, y 2, which the interval of 1, 0.5, 2 turns into the position 1, 1, 2.
    const std::pair<int, glm::vec3> expected[] = {{0, {0, 0, 0}}, {1, {1, 0, 0}},    {2, {0, 0, 2}},
                                                  {3, {1, 0, 2}}, {4, {0, 0.5f, 0}}, {11, {1, 1, 2}}};
    for (auto [index, position] : expected)
        EXPECT_EQ(copies[index]->GetTransform().LocalPosition(), position) << "copy " << index;
}

TEST_F(StackedItemsTest, EveryEnablingRebuildsTheGridFromScratch) {
    StackedItems& pile = MakePile(2, 3, 2);
    pile.Object().SetActive(true);
    RunFrames(1);
    // Taken before the rebuild, this reference turns false once its object is destroyed, which
    // tells new copies from kept ones. The count alone would be 12 either way.
    Ref<SceneObject> oldCopy(Children(pile).front());
    pile.SetEnabled(false);
    pile.SetEnabled(true);
    RunFrames(1);
    EXPECT_FALSE(oldCopy);
    EXPECT_EQ(pile.GetTransform().ChildCount(), 12);
}

TEST_F(StackedItemsTest, ZeroCountInAnyDirectionRemovesTheOldChildrenAndMakesNone) {
    // Each axis is zero once while the other two are not, so no single count can be overlooked.
    const glm::ivec3 counts[] = {{0, 3, 2}, {2, 0, 2}, {2, 3, 0}};
    for (glm::ivec3 c : counts) {
        StackedItems& pile = MakePile(c.x, c.y, c.z);
        EXPECT_EQ(pile.GetTransform().ChildCount(), 2) << "nothing happens while it is inactive";
        pile.Object().SetActive(true);
        RunFrames(1);
        EXPECT_EQ(pile.GetTransform().ChildCount(), 0) << c.x << "," << c.y << "," << c.z;
    }
}

namespace {
// Only a LoadError becomes text; any other exception escapes and fails the test. After a
// successful load the objects stay in the scene, so later calls in the same test add to them.
std::string ErrorOf(engine::Scene& scene, const nlohmann::json& document) {
    try {
        engine::SceneLoader::Build(scene, document, "test");
    } catch (const engine::LoadError& error) {
        return error.what();
    }
    return "no error";
}

// The grid is inactive, so these tests exercise the checks made at load without enabling it. The
// id in the name lets an error message be matched to one grid.
nlohmann::json Grid(int id, const std::string& itemTemplate, int x, int y, int z) {
    return {{"id", id},
            {"name", "Grid " + std::to_string(id)},
            {"active", false},
            {"components",
             {{{"type", "StackedItems"},
               {"itemTemplate", itemTemplate},
               {"xCount", x},
               {"yCount", y},
               {"zCount", z}}}}};
}
}  // namespace

// Two grids of 50 * 10 * 10 make 5000 copies each and reach the limit of 10000 exactly, which is
// still accepted. One more copy, from a separate load into the same scene, brings the sum to
// 10001.
TEST_F(StackedItemsTest, GridsOfOneSceneShareTheLimitOfCopies) {
    EXPECT_EQ(
        ErrorOf(*scene,
                {{"objects", {Grid(1, "Prefabs/Crate", 50, 10, 10), Grid(2, "Prefabs/Crate", 50, 10, 10)}}}),
        "no error");
    EXPECT_EQ(
        ErrorOf(*scene, {{"objects", {Grid(3, "Prefabs/Crate", 1, 1, 1)}}}),
        "test: object 'Grid 3' / StackedItems / xCount: the scene's grids make 10001 copies together, more "
        "than 10000");
}

// The stack names itself as its item, which would nest without end. The pallet holds a grid only
// through its child's template, so looking at the root object alone would miss it.
TEST_F(StackedItemsTest, ItemThatHoldsAGridItselfIsRejected) {
    const std::string root = TestTempDir() + "/stacked-items-test/Prefabs/";
    std::ofstream(root + "Crate Stack.prefab.json")
        << R"({"objects": [{"id": 1, "name": "Stack", "components": [
        {"type": "StackedItems", "itemTemplate": "Prefabs/Crate Stack", "xCount": 2}]}]})";
    std::ofstream(root + "Crate Pallet.prefab.json")
        << R"({"objects": [{"id": 1, "name": "Pallet"}, {"id": 2, "parent": 1, "template": "Prefabs/Crate Stack"}]})";
    for (const char* item : {"Prefabs/Crate Stack", "Prefabs/Crate Pallet"}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(ErrorOf(*scene, {{"objects", {Grid(1, item, 2, 1, 1)}}}),
                  "test: object 'Grid 1' / StackedItems / itemTemplate: \"" + std::string(item) +
                      "\" holds a StackedItems grid itself");
    }
}

// A bare child is accepted because replacing it loses nothing but an empty object. The same
// arrangement with a Camera on the child is refused, and the message names both.
TEST_F(StackedItemsTest, ChildThatDoesSomethingIsNotLeftForTheGridToRemove) {
    nlohmann::json grid = Grid(1, "Prefabs/Crate", 2, 1, 1);
    nlohmann::json child = {{"id", 2}, {"name", "Controller"}, {"parent", 1}};
    EXPECT_EQ(ErrorOf(*scene, {{"objects", {grid, child}}}), "no error");
    grid = Grid(3, "Prefabs/Crate", 2, 1, 1);
    child = {{"id", 4}, {"name", "Controller"}, {"parent", 3}, {"components", {{{"type", "Camera"}}}}};
    EXPECT_EQ(
        ErrorOf(*scene, {{"objects", {grid, child}}}),
        "test: object 'Grid 3' / StackedItems / itemTemplate: the grid replaces the children of its object, "
        "and 'Controller' under it holds a Camera");
}

using StackedItemsDeathTest = StackedItemsTest;

// Index 0 is the first slot of any grid that has one, so the empty row alone causes the stop. The
// death assertion runs the call in a child process, which lets the loop go on to the next axis.
TEST_F(StackedItemsDeathTest, AGridPositionOfAGridWithAnEmptyRowStopsThereInsteadOfDividingByZero) {
    SKIP_UNLESS_PRECONDITIONS_STOP();
    for (const glm::ivec3 counts : {glm::ivec3(0, 1, 1), glm::ivec3(1, 0, 1), glm::ivec3(1, 1, 0)}) {
        StackedItems& pile = MakePile(counts.x, counts.y, counts.z);
        EXPECT_DEATH_IF_SUPPORTED(static_cast<void>(pile.GridPosition(0)),
                                  "a grid with an empty row has no positions");
    }
}
