/*
 * Builds small scenes from JSON and checks which instance a singleton lookup finds in a world and
 * which objects outlive a scene load. A kept singleton stays with its state while the copy that a
 * reload builds is removed; an unkept one gives way to its copy. Reloads and removals take effect
 * while frames run, so the tests step frames before they look. The last two tests check that the
 * loader refuses references which the next load would leave without a target.
 */
#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "framework/OrvoSingletonBehaviour.h"
#include "support/TestWorld.h"

using engine::Ref;
using engine::SceneObject;

namespace {
class Counter : public OrvoSingletonBehaviour<Counter> {
public:
    // Starts at 0 in each new instance, so another number after a reload tells which instance the
    // lookup found.
    int value = 0;
};

// Another kept singleton: what it keeps may be held from a kept tree.
class Keeper : public OrvoSingletonBehaviour<Keeper> {};

class Anchored : public engine::Component {
public:
    Ref<engine::Transform> _anchor;
    void Reflect(engine::FieldVisitor& v) override { v.Reference("_anchor", _anchor, {.required = true}); }
};

class SingletonTest : public TestWorld {
protected:
    // The loader finds component classes by the type names in the JSON, so they must be registered
    // before a test builds its scene.
    SingletonTest() {
        engine::ComponentRegistry::Instance().Register<Counter>("Counter");
        engine::ComponentRegistry::Instance().Register<Anchored>("Anchored");
        engine::ComponentRegistry::Instance().Register<Keeper>("Keeper");
    }

    // Makes two objects, the counter's and a child, so each call adds two to the object count. The
    // returned reference is good only until the counter's object is removed.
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
    // A Ref can be asked whether its object still exists; the plain reference `second` must not be
    // used once the frame has run.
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
    // The loader's copy starts at 0, so finding 7 afterwards means that the first instance won
    // over it.
    scene->RequestReload(false);
    RunFrames(2);
    ASSERT_NE(Counter::I(*scene), nullptr);
    EXPECT_EQ(Counter::I(*scene)->value, 7);
    EXPECT_EQ(Counter::I(*scene), &first);
}

TEST_F(SingletonTest, UnkeptSingletonIsReplacedByTheReloadedOne) {
    // The 2 marks the reloaded instance: `first` is gone after the frame and can no longer be used
    // for a comparison.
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
    // Now the creation hook runs, and it marks the object as kept; the lookup above worked without
    // it.
    scene->FinishConstruction({&object});
    EXPECT_TRUE(object.KeepAcrossLoads());
}

TEST_F(SingletonTest, EachWorldHasItsOwnInstanceAndAKeptOneDoesNotRemoveTheOtherWorldsCopy) {
    Counter& here = MakeCounter("here", true);
    engine::World other;
    // IsDontDestroy is left out here, and the counter still ends up kept, so keeping is the
    // default.
    nlohmann::json document = {
        {"objects", {{{"id", 1}, {"name", "there"}, {"components", {{{"type", "Counter"}}}}}}}};
    Counter& there =
        *engine::SceneLoader::Build(other.GetScene(), document, "test")[0]->GetComponent<Counter>();
    RunFrames(1);
    // The other world has its own loop, and a wrongly found duplicate would vanish only once that
    // loop had run.
    other.Loop().RunFrame(FrameSeconds);
    EXPECT_EQ(Counter::I(*scene), &here);
    EXPECT_EQ(Counter::I(other.GetScene()), &there);
    EXPECT_TRUE(there.Object().KeepAcrossLoads()) << "kept in its own world, not removed as a duplicate";
    EXPECT_EQ(Counter::I(there), &there) << "found from one of its world's components";
}

// When the scene loads again, the fresh copy of a kept tree is removed as a duplicate, and a
// reference into it from beside would lose its target. The reference is fine if the counter is not
// kept, or if the holder sits inside the tree and goes with it.
TEST_F(SingletonTest, NothingOutsideAKeptOnesObjectMayPointIntoItForItsCopyGoesAtTheNextLoad) {
    // The counter's object with a child, and a holder either beside them or on the child.
    auto scene = [](bool keep, bool holderOnTheChild) {
        nlohmann::json anchored = {{"type", "Anchored"}, {"_anchor", 2}};
        return nlohmann::json{
            {"objects",
             {{{"id", 1}, {"name", "Kept"}, {"components", {{{"type", "Counter"}, {"IsDontDestroy", keep}}}}},
              {{"id", 2},
               {"name", "Child"},
               {"parent", 1},
               {"components",
                holderOnTheChild ? nlohmann::json::array({anchored}) : nlohmann::json::array()}},
              {{"id", 3},
               {"name", "Beside"},
               {"components",
                holderOnTheChild ? nlohmann::json::array() : nlohmann::json::array({anchored})}}}}};
    };
    try {
        // `this->` is needed because the local lambda hides the fixture's scene.
        engine::SceneLoader::Build(*this->scene, scene(true, false), "test");
        ADD_FAILURE() << "no error";
    } catch (const engine::LoadError& error) {
        EXPECT_NE(
            std::string(error.what())
                .find("object 'Beside' / Anchored / _anchor: points at 'Child', which the Counter on 'Kept' "
                      "removes (its copy removes its object when the scene loads again)"),
            std::string::npos)
            << error.what();
    }
    for (const auto& [keep, holderOnTheChild] : {std::pair{false, false}, std::pair{true, true}}) {
        NewWorld();  // each build the first of its world
        EXPECT_NO_THROW(engine::SceneLoader::Build(*this->scene, scene(keep, holderOnTheChild), "test"));
    }
}

// The opposite direction: the kept tree stays through a load while an unkept object outside it is
// removed. With a Keeper on it, 'Elsewhere' stays as well, so the same reference is allowed.
TEST_F(SingletonTest, AKeptTreeMayHoldOnlyWhatIsKeptToo) {
    auto scene = [](bool keepOther) {
        return nlohmann::json{{"objects",
                               {{{"id", 1}, {"name", "Kept"}, {"components", {{{"type", "Counter"}}}}},
                                {{"id", 2},
                                 {"name", "Holder"},
                                 {"parent", 1},
                                 {"components", {{{"type", "Anchored"}, {"_anchor", 3}}}}},
                                {{"id", 3},
                                 {"name", "Elsewhere"},
                                 {"components", keepOther ? nlohmann::json::array({{{"type", "Keeper"}}})
                                                          : nlohmann::json::array()}}}}};
    };
    try {
        engine::SceneLoader::Build(*this->scene, scene(false), "test");
        ADD_FAILURE() << "no error";
    } catch (const engine::LoadError& error) {
        EXPECT_NE(
            std::string(error.what())
                .find("object 'Kept' / Counter / Counter: it keeps 'Kept' across scene loads, but the "
                      "Anchored on 'Holder' there holds 'Elsewhere' (_anchor), which the next load removes"),
            std::string::npos)
            << error.what();
    }
    NewWorld();  // the failed build's objects linger until the end of its frame
    EXPECT_NO_THROW(engine::SceneLoader::Build(*this->scene, scene(true), "test"));
}
