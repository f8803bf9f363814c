/*
 * Exercises the life of scene objects and components from waking to destruction, including
 * activation, delayed destroys and scene reloads. Recorder appends each hook it receives to the
 * shared g_log, so a test can compare the exact sequence. Frame lengths matter: short frames leave
 * out FixedUpdate, and time left over is carried into the next frame. Tests often run a first
 * frame and clear the log to get Start out of the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/HookStreams.h"
#include "support/TestWorld.h"

using engine::Component;
using engine::Ref;
using engine::SceneObject;

namespace {
std::vector<std::string> g_log;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : _tag(std::move(tag)) {}
    void Awake() override { g_log.push_back(_tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(_tag + ".OnEnable"); }
    void Start() override { g_log.push_back(_tag + ".Start"); }
    void Update() override { g_log.push_back(_tag + ".Update"); }
    void FixedUpdate() override { g_log.push_back(_tag + ".FixedUpdate"); }
    void OnDisable() override { g_log.push_back(_tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(_tag + ".OnDestroy"); }

private:
    std::string _tag;
};

// Creates a child object with a recorder during its first Update.
class Spawner : public Component {
public:
    void Update() override {
        if (_spawned) return;
        _spawned = true;
        Object().GetScene().CreateObject("spawned").AddComponent<Recorder>("child");
    }

private:
    bool _spawned = false;
};

class Lifecycle : public TestWorld {
protected:
    // The log is shared by the tests in this file, so each one has to begin by emptying it.
    Lifecycle() { g_log.clear(); }
};
}  // namespace

TEST_F(Lifecycle, CreationWakesAtOnceAndStartsBeforeTheFirstUpdate) {
    Make("a").AddComponent<Recorder>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_log.clear();
    RunFrames(1, 0.01f);  // shorter than a fixed step: no FixedUpdate
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Start", "r.Update"}));
}

TEST_F(Lifecycle, ObjectsMadeDuringAFrameStartInTheNextFrame) {
    Make("spawner").AddComponent<Spawner>();
    RunFrames(1, 0.01f);
    // Awake and OnEnable run inside AddComponent, in the middle of the spawner's Update. Start and
    // Update wait for the next frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    g_log.clear();
    RunFrames(1, 0.01f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"child.Start", "child.Update"}));
}

TEST_F(Lifecycle, FixedUpdateRunsOncePerPhysicsStepBeforeUpdate) {
    Make("a").AddComponent<Recorder>();
    // This frame uses up Start and leaves 0.01 s in the fixed-step remainder for the next one.
    RunFrames(1, 0.01f);
    g_log.clear();
    RunFrames(1, 0.045f);  // 0.01 carried + 0.045 = two steps and a rest
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.FixedUpdate", "r.FixedUpdate", "r.Update"}));
}

TEST_F(Lifecycle, DestroyedObjectsLeaveAtTheEndOfTheFrame) {
    SceneObject& object = Make("a");
    object.AddComponent<Recorder>();
    Ref<SceneObject> ref(&object);
    RunFrames(1);
    g_log.clear();
    scene->Destroy(object);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    RunFrames(1);
    EXPECT_FALSE(ref);
    // There is no r.Update here: an object marked for destruction gets no more updates, although
    // it stays reachable until the frame ends.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildren) {
    SceneObject& parent = Make("parent");
    // Only the parent is passed to Destroy, so the Ref shows whether the child went with it.
    Ref<SceneObject> child(&Make("child", &parent));
    scene->Destroy(parent);
    RunFrames(1);
    EXPECT_FALSE(child);
    EXPECT_EQ(scene->ObjectCount(), 0u);
}

TEST_F(Lifecycle, ObjectsLeftAfterDestroysKeepTheirOrderAndAreStillFound) {
    std::vector<SceneObject*> made;
    for (const char* name : {"a", "b", "c", "d", "e"}) made.push_back(&Make(name));
    // The child of b is made after e, so the destroys below take objects from the middle and the
    // end of the creation order. Six objects exist here; b, its child, c and e go, which leaves a
    // and d.
    Make("b child", made[1]).AddComponent<Recorder>("b child");
    made[3]->AddComponent<Recorder>("d");
    scene->Destroy(*made[1]);
    scene->Destroy(*made[2]);
    scene->Destroy(*made[4]);
    RunFrames(1);
    EXPECT_EQ(scene->ObjectCount(), 2u);
    EXPECT_EQ(scene->RootObjects(), (std::vector<SceneObject*>{made[0], made[3]}));
    // The first recorder added sat on b's child. The search must no longer find it and must reach
    // the one on d.
    EXPECT_EQ(&scene->FindObjectOfType<Recorder>()->Object(), made[3]);

    // An object made after removals goes to the end of the order, so once a is gone the roots are
    // d and then later.
    SceneObject& later = Make("later");
    scene->Destroy(*made[0]);
    RunFrames(1);
    EXPECT_EQ(scene->RootObjects(), (std::vector<SceneObject*>{made[3], &later}));
    scene->Destroy(*made[3]);
    RunFrames(1);
    // The recorder on d was the last one left, so the search comes back with null while later
    // still counts as an object.
    EXPECT_EQ(scene->FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(scene->ObjectCount(), 1u);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    Ref<SceneObject> ref(&Make("a"));
    scene->Destroy(*ref, 0.5f);
    // 0.45 s is short of the 0.5 s delay; the further 0.1 s brings the total to 0.55 s and passes
    // it.
    RunSeconds(0.45f);
    EXPECT_TRUE(ref);
    RunSeconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, InactiveObjectsWakeOnFirstActivation) {
    SceneObject& parent = Make("parent");
    parent.SetActive(false);
    SceneObject& child = Make("child", &parent);
    // Under an inactive parent even Awake is held back, although the child's own active flag stays
    // true.
    child.AddComponent<Recorder>();
    RunFrames(2);
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_TRUE(child.IsActiveSelf());
    parent.SetActive(true);
    // No frame runs between SetActive and this check, so the hooks are called within SetActive
    // itself.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_log.clear();
    parent.SetActive(false);
    // Start is missing because no frame ran while the object was active.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(Lifecycle, DisabledComponentsGetNoUpdateAndStartWhenEnabled) {
    auto& recorder = Make("a").AddComponent<Recorder>();
    recorder.SetEnabled(false);
    // Drops what was logged by adding and disabling the component. Awake is already done by now,
    // so enabling it later brings OnEnable without a second Awake.
    g_log.clear();
    RunFrames(1, 0.01f);
    EXPECT_TRUE(g_log.empty());
    recorder.SetEnabled(true);
    RunFrames(1, 0.01f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(Lifecycle, UpdatesRunInCreationOrder) {
    Make("a").AddComponent<Recorder>("first");
    Make("b").AddComponent<Recorder>("second");
    // The first frame absorbs the Start calls. Both frames together last 0.01 s, less than a fixed
    // step, so the second one logs updates alone.
    RunFrames(1, 0.005f);
    g_log.clear();
    RunFrames(1, 0.005f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"first.Update", "second.Update"}));
}

TEST_F(Lifecycle, FindObjectOfTypeSeesDerivedTypesAndSkipsInactive) {
    struct Base : Component {};
    struct Derived : Base {};
    SceneObject& hidden = Make("hidden");
    hidden.AddComponent<Derived>();
    hidden.SetActive(false);
    // A Derived exists and would match Base, but its object is inactive, so the search gives null.
    EXPECT_EQ(scene->FindObjectOfType<Base>(), nullptr);
    auto& shown = Make("shown").AddComponent<Derived>();
    EXPECT_EQ(scene->FindObjectOfType<Base>(), &shown);
}

TEST_F(Lifecycle, ReloadKeepsOnlyObjectsMarkedToSurvive) {
    int loads = 0;
    scene->SetLoader([&](engine::Scene& s) {
        ++loads;
        s.CreateObject("fresh");
    });
    Ref<SceneObject> kept(&Make("kept"));
    Ref<SceneObject> dropped(&Make("dropped"));
    scene->MarkKeepAcrossLoads(*kept);
    // Without the background flag, one frame is enough for the old objects to go and the loader to
    // run.
    scene->RequestReload(false);
    RunFrames(1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(loads, 1);
    // The two are kept, which survived, and fresh, which the loader made.
    EXPECT_EQ(scene->ObjectCount(), 2u);
}

TEST_F(Lifecycle, BackgroundReloadHappensOneFrameLater) {
    Ref<SceneObject> object(&Make("a"));
    scene->SetLoader([](engine::Scene&) {});
    scene->RequestReload(true);
    // With the background flag, the frame after the request still leaves the old object alone; the
    // reload shows in the second frame.
    RunFrames(1);
    EXPECT_TRUE(object);
    RunFrames(1);
    EXPECT_FALSE(object);
}

TEST_F(Lifecycle, HookStreamsFollowTheHooksAndEndWithTheComponent) {
    SceneObject& object = Make("a");
    auto& recorder = object.AddComponent<Recorder>();
    std::vector<std::string> order;
    auto first =
        engine::OnUpdateAsObservable(recorder).Subscribe([&](engine::Unit) { order.push_back("frame 1"); });
    auto second =
        engine::OnUpdateAsObservable(recorder).Subscribe([&](engine::Unit) { order.push_back("frame 2"); });
    // Subscribed last but expected first in the log, since fixed steps run before updates. The two
    // update subscribers fire in the order they subscribed.
    auto fixed =
        engine::OnFixedUpdateAsObservable(recorder).Subscribe([&](engine::Unit) { order.push_back("step"); });
    RunFrames(1, 0.005f);  // starts; no step yet
    order.clear();
    // 0.005 s carried over plus 0.02 s gives one fixed step.
    RunFrames(1, 0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"step", "frame 1", "frame 2"}));
    scene->Destroy(object);
    RunFrames(1);
    // Cleared after the frame that removes the object, so that only later frames count. The three
    // subscriptions are still in scope then, yet must stay silent.
    order.clear();
    RunFrames(3);
    EXPECT_TRUE(order.empty());
}
