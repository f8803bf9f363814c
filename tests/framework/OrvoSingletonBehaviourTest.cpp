#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "framework/OrvoSingletonBehaviour.h"
#include "support/StartUpTypes.h"
#include "support/TestWorld.h"

using engine::Ref;
using engine::SceneObject;

namespace {
class Counter : public OrvoSingletonBehaviour<Counter> {
public:
    int value = 0;
};

const bool CounterRegistered = RegisterAtStartUp<Counter>("Counter");

class SingletonTest : public TestWorld {
protected:
    Counter& MakeCounter(const char* name, bool keep) {
        // Built like a scene file so the flag is set before the creation hook runs.
        nlohmann::json document = {
            {"objects",
             {{{"id", 1}, {"name", name}, {"components", {{{"type", "Counter"}, {"IsDontDestroy", keep}}}}},
              {{"id", 2}, {"name", "child"}, {"parent", 1}}}}};
        return *engine::SceneLoader::Build(*scene, document, "test")[0]->GetComponent<Counter>();
    }
};
}  // namespace

TEST_F(SingletonTest, SecondKeptCopyRemovesItsWholeObject) {
    Counter& first = MakeCounter("first", true);
    Counter& second = MakeCounter("second", true);
    Ref<SceneObject> secondObject(&second.Object());
    RunFrames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(Counter::I(*scene), &first);
    EXPECT_EQ(scene->ObjectCount(), 2u) << "the first object and its child remain";
    EXPECT_TRUE(first.Object().KeepAcrossLoads());
}

TEST_F(SingletonTest, KeptSingletonSurvivesReloadWithItsState) {
    scene->SetLoader([this](engine::Scene&) { MakeCounter("reloaded", true); });
    Counter& first = MakeCounter("first", true);
    first.value = 7;
    scene->RequestReload(false);
    RunFrames(2);
    ASSERT_NE(Counter::I(*scene), nullptr);
    EXPECT_EQ(Counter::I(*scene)->value, 7);
    EXPECT_EQ(Counter::I(*scene), &first);
}

TEST_F(SingletonTest, UnkeptSingletonIsReplacedByTheReloadedOne) {
    scene->SetLoader([this](engine::Scene&) { MakeCounter("reloaded", false).value = 2; });
    Counter& first = MakeCounter("first", false);
    EXPECT_EQ(Counter::I(*scene), &first);
    EXPECT_FALSE(first.Object().KeepAcrossLoads());
    scene->RequestReload(false);
    RunFrames(1);
    ASSERT_NE(Counter::I(*scene), nullptr);
    EXPECT_EQ(Counter::I(*scene)->value, 2);
}

TEST_F(SingletonTest, InactiveInstanceIsNotFound) {
    Counter& counter = MakeCounter("hidden", false);
    counter.Object().SetActive(false);
    RunFrames(1);
    EXPECT_EQ(Counter::I(*scene), nullptr);
    counter.Object().SetActive(true);
    EXPECT_EQ(Counter::I(*scene), &counter);
}

TEST_F(SingletonTest, LookupBeforeTheCreationHookFindsTheInstance) {
    auto& object = scene->CreateObjectForConstruction("early", nullptr);
    auto counter = std::make_unique<Counter>();
    Counter* raw = counter.get();
    object.AttachComponent(std::move(counter));
    scene->FinishConstruction({});  // hooks not yet run for this object
    EXPECT_EQ(Counter::I(*scene), raw);
    scene->FinishConstruction({&object});
    EXPECT_TRUE(object.KeepAcrossLoads());
}

TEST_F(SingletonTest, EachWorldHasItsOwnInstanceAndAKeptOneDoesNotRemoveTheOtherWorldsCopy) {
    Counter& here = MakeCounter("here", true);
    engine::World other;
    nlohmann::json document = {
        {"objects", {{{"id", 1}, {"name", "there"}, {"components", {{{"type", "Counter"}}}}}}}};
    Counter& there =
        *engine::SceneLoader::Build(other.GetScene(), document, "test")[0]->GetComponent<Counter>();
    RunFrames(1);
    other.Loop().RunFrame(FrameSeconds);
    EXPECT_EQ(Counter::I(*scene), &here);
    EXPECT_EQ(Counter::I(other.GetScene()), &there);
    EXPECT_TRUE(there.Object().KeepAcrossLoads()) << "kept in its own world, not removed as a duplicate";
    EXPECT_EQ(Counter::I(there), &there) << "found from one of its world's components";
}
