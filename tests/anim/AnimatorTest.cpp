/*
 * Tests the Animator's state machine, its parameters and the poses it gives the bones, by building
 * a figure from JSON and calling Advance by hand. Controller supplies the states and transitions
 * the tests share, and tests that need something else change a copy. Recorder behaviours write to
 * one log for the whole process, which the fixture empties before each test. A new Animator is in
 * no state until its first Advance, which is why tests step once before they look at a state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "support/StartUpTypes.h"
#include "support/TestWorld.h"

using engine::Animator;
using nlohmann::json;

namespace {
// The animator is given its behaviours by type name and the tests hold no pointer to them, so a
// shared log is how they report.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Writes every entry and exit with the animator's state at that moment.
class Recorder : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator) override {
        Log().push_back("enter " + animator.CurrentStateName());
    }
    // An exit is told while the old state is still current and an entry once the new one is, so
    // leaving Idle logs "exit Idle".
    void OnStateExit(Animator& animator) override { Log().push_back("exit " + animator.CurrentStateName()); }
};

// The threshold matters to comparing modes such as Equals and Less; If and IfNot leave it at 0.
json Condition(const char* parameter, const char* mode, float threshold = 0.0f) {
    return {{"parameter", parameter}, {"mode", mode}, {"threshold", threshold}};
}

// The conditions come as a vector: a json parameter given one braced json reads as that json under
// clang and as a list of it under gcc.
json Transition(const char* from, const char* to, const std::vector<json>& conditions,
                float duration = 0.0f) {
    return {{"from", from}, {"to", to}, {"conditions", json(conditions)}, {"duration", duration}};
}

// The first state listed, Idle, is the default, and it alone carries a Recorder. Mood starts at 1
// and Speed at 0, so setting Mood to 2 is enough to reach Sad. Walk goes back to Idle only when
// both Is Walking and Hurry are off, with the one blend of 0.2 s; the other transitions switch at
// once. Wave and Hop have no conditions on their way out and end at exit time 1.0, one full cycle.
json Controller() {
    return {
        {"parameters",
         {{{"name", "Is Walking"}, {"type", "Bool"}},
          {{"name", "Hurry"}, {"type", "Bool"}},
          {{"name", "Wave"}, {"type", "Trigger"}},
          {{"name", "Jump"}, {"type", "Trigger"}},
          {{"name", "Mood"}, {"type", "Int"}, {"default", 1}},
          {{"name", "Speed"}, {"type", "Float"}},
          {{"name", "Offset"}, {"type", "Float"}}}},
        {"states",
         {{{"name", "Idle"}, {"motion", "Idle"}, {"behaviours", {{{"type", "Recorder"}}}}},
          {{"name", "Walk"}, {"motion", "Walk"}, {"cycleOffsetParameter", "Offset"}},
          {{"name", "Wave"}, {"motion", "Wave"}},
          {{"name", "Hop"}, {"motion", "Jump"}},
          {{"name", "Sad"}, {"motion", "Look Around"}}}},
        {"transitions",
         {Transition("Any State", "Hop", {Condition("Jump", "If")}),
          Transition("Any State", "Walk", {Condition("Hurry", "If")}),
          Transition("Idle", "Walk", {Condition("Is Walking", "If")}),
          Transition("Walk", "Idle", {Condition("Is Walking", "IfNot"), Condition("Hurry", "IfNot")}, 0.2f),
          Transition("Idle", "Wave", {Condition("Wave", "If")}),
          {{"from", "Wave"},
           {"to", "Idle"},
           {"conditions", json::array()},
           {"hasExitTime", true},
           {"exitTime", 1.0}},
          {{"from", "Hop"},
           {"to", "Idle"},
           {"conditions", json::array()},
           {"hasExitTime", true},
           {"exitTime", 1.0}},
          Transition("Idle", "Sad", {Condition("Mood", "Equals", 2), Condition("Speed", "Less", 0.5f)}),
          Transition("Sad", "Idle", {Condition("Mood", "NotEqual", 2)})}},
    };
}

// Initialised before the tests run, so the type name "Recorder" is known when a figure is loaded;
// the constant exists for that side effect.
const bool RecorderRegistered = RegisterAtStartUp<Recorder>("Recorder");

class AnimatorTest : public TestWorld {
protected:
    // The log outlives a test, so entries of an earlier one must go.
    AnimatorTest() { Log().clear(); }

    static json Figure(json animator) {
        // The parameter is a copy, so adding the type leaves the caller's JSON as it was.
        animator["type"] = "Animator";
        return {{"objects",
                 {{{"id", 1}, {"name", "Body"}, {"components", {animator}}},
                  {{"id", 2}, {"name", "Torso"}, {"parent", 1}, {"position", {0, 0.4, 0}}},
                  {{"id", 3}, {"name", "Left Leg"}, {"parent", 2}, {"position", {-0.1, 0, 0}}},
                  {{"id", 4}, {"name", "Right Leg"}, {"parent", 2}, {"position", {0.1, 0, 0}}},
                  {{"id", 5}, {"name", "Head"}, {"parent", 2}, {"position", {0, 0.5, 0}}}}}};
    }
    // Each call adds one more figure to the same scene, so a test can hold several animators side
    // by side.
    Animator& Load(json animator = Controller()) {
        return *engine::SceneLoader::Build(*scene, Figure(animator), "figure.prefab.json")[0]
                    ->GetComponent<Animator>();
    }
    std::string ErrorOf(json animator) {
        try {
            Load(animator);
        } catch (const engine::LoadError& error) {
            return error.what();
        }
        // Matches none of the fragments the tests look for, so a mistake that loads without
        // complaint fails its case.
        return "no error";
    }
    static engine::Transform& Bone(Animator& animator, int child, int grandchild) {
        // Under child 0, the torso, the grandchildren are 0 for the left leg, 1 for the right leg
        // and 2 for the head.
        return *animator.GetTransform().Child(child)->Child(grandchild);
    }
    // The swing of a leg about its X axis, in degrees; forward is negative.
    static float Swing(engine::Transform& leg) {
        return glm::degrees(glm::eulerAngles(leg.LocalRotation()).x);
    }
};
}  // namespace

TEST_F(AnimatorTest, FirstUpdateEntersTheDefaultStateAndTellsItsBehaviours) {
    Animator& animator = Load();
    EXPECT_EQ(animator.CurrentStateName(), "");
    // No time passes, yet the default state is entered: entry depends on the update, not on its
    // length.
    animator.Advance(0.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(Log(), (std::vector<std::string>{"enter Idle"}));

    json walkFirst = Controller();
    // A named default state takes precedence over the order of the list.
    walkFirst["defaultState"] = "Walk";
    Animator& walker = Load(walkFirst);
    walker.SetBool("Is Walking", true);  // else Walk would hand over to Idle in that same update
    walker.Advance(0.0f);
    EXPECT_EQ(walker.CurrentStateName(), "Walk");
    // The one entry is still the first animator's "enter Idle"; the log is shared by both.
    EXPECT_EQ(Log().size(), 1u) << "Walk carries no behaviour";
}

TEST_F(AnimatorTest, BoolConditionsMoveBetweenStatesBothWaysAndBehavioursHearEachEntryAndExit) {
    Animator& animator = Load();
    animator.Advance(0.1f);
    animator.SetBool("Is Walking", true);
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Walk"));
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Walk")) << "stays while the condition holds";
    animator.SetBool("Is Walking", false);
    // The new state is current as soon as the transition starts, although its 0.2 s blend is still
    // running.
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Idle"));
    // Walk has no Recorder, so the stay there shows only as the gap between leaving Idle and
    // entering it again.
    EXPECT_EQ(Log(), (std::vector<std::string>{"enter Idle", "exit Idle", "enter Idle"}));
}

TEST_F(AnimatorTest, TriggerFiresOnceAndTheStateEndsAtItsExitTime) {
    Animator& animator = Load();
    animator.Advance(0.1f);
    animator.SetTrigger("Wave");
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Wave"));
    EXPECT_FALSE(animator.IsTriggerSet("Wave")) << "consumed by the transition";
    // One wave cycle lasts 1.4 s.
    animator.Advance(1.3f);
    EXPECT_TRUE(animator.IsInState("Wave"));
    // Brings the state to 1.3 + 0.11 = 1.41 s, just past the cycle. The update that entered Wave
    // does not count towards this time.
    animator.Advance(0.11f);
    EXPECT_TRUE(animator.IsInState("Idle"));
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Idle")) << "the consumed trigger does not fire again";
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionCanUseIt) {
    Animator& animator = Load();
    animator.SetBool("Is Walking", true);
    // This first update enters Idle and, as the bool is already set, goes on to Walk.
    animator.Advance(0.1f);
    ASSERT_TRUE(animator.IsInState("Walk"));
    animator.SetTrigger("Wave");  // only Idle leads to Wave
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Walk"));
    EXPECT_TRUE(animator.IsTriggerSet("Wave"));
    animator.SetBool("Is Walking", false);
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Idle")) << "one transition per update";
    // The trigger set during Walk is still waiting, and Idle is the state that can use it.
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Wave"));

    animator.SetTrigger("Jump");
    // Reset before an update could see it; a set Jump would lead to Hop from any state.
    animator.ResetTrigger("Jump");
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Wave")) << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, AnyStateTransitionRestartsTheCurrentStateOnlyOnATrigger) {
    Animator& animator = Load();
    animator.SetBool("Hurry", true);
    animator.Advance(0.1f);
    ASSERT_TRUE(animator.IsInState("Walk"));
    // Walk was entered at 0 s, so exactly 0.5 s shows that the update did not start it afresh
    // while Hurry was still on.
    animator.Advance(0.5f);
    EXPECT_FLOAT_EQ(animator.StateSeconds(), 0.5f) << "a held bool does not restart Walk";

    animator.SetTrigger("Jump");
    animator.Advance(0.1f);
    ASSERT_TRUE(animator.IsInState("Hop"));
    animator.Advance(0.3f);
    animator.SetTrigger("Jump");
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Hop"));
    EXPECT_FLOAT_EQ(animator.StateSeconds(), 0.0f) << "a trigger replays the state";
}

TEST_F(AnimatorTest, IntAndFloatConditionsCompareWithTheirThresholds) {
    struct Case {
        int mood;
        float speed;
        const char* expected;
    };
    for (Case c :
         {Case{2, 0.4f, "Sad"}, Case{2, 0.6f, "Idle"}, Case{1, 0.4f, "Idle"}, Case{3, 0.0f, "Idle"}}) {
        // A new figure for each case, so no state or parameter carries over.
        Animator& animator = Load();
        animator.Advance(0.1f);
        animator.SetInteger("Mood", c.mood);
        animator.SetFloat("Speed", c.speed);
        animator.Advance(0.1f);
        EXPECT_EQ(animator.CurrentStateName(), c.expected) << c.mood << ", " << c.speed;
    }
    Animator& animator = Load();
    // Speed is left at its default 0, which already meets the test for less than 0.5.
    animator.SetInteger("Mood", 2);
    animator.Advance(0.1f);
    animator.Advance(0.1f);
    ASSERT_TRUE(animator.IsInState("Sad"));
    // The way back looks at Mood alone, so Speed need not change.
    animator.SetInteger("Mood", 1);
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, AChangeAfterManyQuietUpdatesIsSeenByTheNextUpdate) {
    struct Case {
        const char* change;
        // Plain function pointers are enough, as the lambdas capture nothing.
        void (*before)(Animator&);
        void (*after)(Animator&);
        const char* expected;
    };
    const Case cases[] = {
        {"bool", [](Animator&) {}, [](Animator& a) { a.SetBool("Is Walking", true); }, "Walk"},
        {"trigger", [](Animator&) {}, [](Animator& a) { a.SetTrigger("Wave"); }, "Wave"},
        {"int", [](Animator&) {}, [](Animator& a) { a.SetInteger("Mood", 2); }, "Sad"},
        {"float",
         [](Animator& a) {
             // Mood is met from the start and 0.9 holds the transition back, so the later change
             // of Speed is the one thing that lets it through.
             a.SetInteger("Mood", 2);
             a.SetFloat("Speed", 0.9f);
         },
         [](Animator& a) { a.SetFloat("Speed", 0.4f); }, "Sad"},
        {"the same value again", [](Animator&) {}, [](Animator& a) { a.SetInteger("Mood", 1); }, "Idle"},
    };
    for (const Case& c : cases) {
        Animator& animator = Load();
        c.before(animator);
        // Twenty updates with no parameter changed; a machine that stopped testing its transitions
        // in such a stretch would have to start again at the next setter.
        for (int i = 0; i < 20; ++i) animator.Advance(0.1f);
        ASSERT_TRUE(animator.IsInState("Idle")) << c.change;
        c.after(animator);
        animator.Advance(0.1f);
        EXPECT_EQ(animator.CurrentStateName(), c.expected) << c.change;
    }
}

TEST_F(AnimatorTest, ParametersAreReachedByNameOrHashAndOnlyWithTheirDeclaredType) {
    // Checked at compile time, so the hash can be used in constants. The value does not fit a
    // positive int, hence the cast, which makes it negative.
    static_assert(Animator::StringToHash("a") == static_cast<int>(0xe40c292cu), "32-bit FNV-1a");
    // The names differ in their last character only.
    EXPECT_NE(Animator::StringToHash("Happy 1"), Animator::StringToHash("Happy 2"));
    Animator& animator = Load();
    EXPECT_EQ(animator.GetInteger("Mood"), 1) << "the template's default";
    animator.SetBool(Animator::StringToHash("Is Walking"), true);
    EXPECT_TRUE(animator.GetBool("Is Walking"));
    // The setters for other types find the name but not their type, so even a zero does not clear
    // the bool.
    animator.SetFloat("Is Walking", 0.0f);
    animator.SetInteger("Is Walking", 0);
    EXPECT_TRUE(animator.GetBool("Is Walking")) << "other types leave a bool alone";
    animator.SetBool("Wave", true);
    EXPECT_FALSE(animator.IsTriggerSet("Wave")) << "a trigger is set only as a trigger";
    animator.SetBool("Not Declared", true);
    // An undeclared name is no error: the write is dropped and the read gives false.
    EXPECT_FALSE(animator.GetBool("Not Declared"));
    EXPECT_FALSE(animator.HasParameter("Not Declared", engine::AnimatorParameterType::Bool));
    EXPECT_TRUE(animator.HasParameter("Speed", engine::AnimatorParameterType::Float));
    EXPECT_FALSE(animator.HasParameter("Speed", engine::AnimatorParameterType::Int));
}

TEST_F(AnimatorTest, WalkSwingsTheLegsOppositeWaysAndLeavesTheAnimatorsOwnTransformAlone) {
    Animator& animator = Load();
    // A turn unlike the identity, so a pose written to the animator's own transform would show.
    const glm::quat facing = glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0));
    animator.GetTransform().SetLocalRotation(facing);
    animator.SetBool("Is Walking", true);
    // Updates of no length reach Walk without using up any of its cycle. Idle to Walk has no
    // duration, so no idle pose is mixed into the stride.
    animator.Advance(0.0f);
    animator.Advance(0.0f);
    ASSERT_TRUE(animator.IsInState("Walk"));
    animator.Advance(0.9f / 4.0f);  // a quarter of the 0.9 s walk cycle: the widest stride
    const float left = Swing(Bone(animator, 0, 0));
    const float right = Swing(Bone(animator, 0, 1));
    EXPECT_LT(left, -20.0f) << "left leg forward";
    // The legs mirror each other: if the left is at -25 degrees, the right must be at 25.
    EXPECT_NEAR(right, -left, 0.01f);
    EXPECT_LT(Bone(animator, 0, 0).LocalPosition().y, 0.0f + 1e-6f) << "the leg keeps its hip";
    // The torso rests at 0.4, so a lower value can only come from the walk pose.
    EXPECT_LT(animator.GetTransform().Child(0)->LocalPosition().y, 0.4f) << "the torso dips at a wide stride";
    EXPECT_EQ(animator.GetTransform().LocalRotation(), facing);
    EXPECT_EQ(Bone(animator, 0, 0).LocalPosition(), glm::vec3(-0.1f, 0, 0));
}

TEST_F(AnimatorTest, CycleOffsetShiftsTheStatesPhase) {
    Animator& plain = Load();
    Animator& shifted = Load();
    shifted.SetFloat("Offset", 0.5f);
    for (Animator* animator : {&plain, &shifted}) {
        animator->SetBool("Is Walking", true);
        animator->Advance(0.0f);
        animator->Advance(0.0f);
        // A fifth of the cycle, 0.18 s: the plain figure is then at phase 0.2 and the shifted one
        // at 0.7.
        animator->Advance(0.9f * 0.2f);
    }
    EXPECT_FLOAT_EQ(shifted.CyclePhase(), plain.CyclePhase() + 0.5f);
    // Half a cycle on, the legs have swapped.
    EXPECT_NEAR(Swing(Bone(shifted, 0, 0)), Swing(Bone(plain, 0, 1)), 0.01f);
    // Without this, two figures with straight legs would pass the comparison above as well.
    EXPECT_GT(std::abs(Swing(Bone(plain, 0, 0))), 10.0f);
}

TEST_F(AnimatorTest, TransitionBlendsTheOldPoseIntoTheNewOverItsDuration) {
    Animator& animator = Load();
    animator.SetBool("Is Walking", true);
    animator.Advance(0.0f);
    animator.Advance(0.0f);
    animator.Advance(0.9f / 4.0f);
    const float stride = Swing(Bone(animator, 0, 0));
    animator.SetBool("Is Walking", false);
    // Starts the blend with none of it elapsed, so the leg must still show the full stride
    // although Idle is already the current state.
    animator.Advance(0.0f);  // Walk -> Idle, 0.2 s
    ASSERT_TRUE(animator.IsInState("Idle"));
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_NEAR(Swing(Bone(animator, 0, 0)), stride, 0.01f);
    // Half of the 0.2 s blend: a leg that swung -30 degrees should now be near -15.
    animator.Advance(0.1f);
    EXPECT_NEAR(Swing(Bone(animator, 0, 0)), stride / 2.0f, 0.5f) << "idle legs hang straight";
    // 0.1 + 0.15 = 0.25 s is past the end of the blend, so the pose is Idle's alone.
    animator.Advance(0.15f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(Swing(Bone(animator, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, TemplateMistakesAreLoadErrorsNamingThem) {
    struct Case {
        const char* what;
        json controller;
        const char* expected;
    };
    // Replaces one top-level entry of a fresh controller and leaves the rest as it was.
    auto with = [](const char* key, json value) {
        json controller = Controller();
        controller[key] = value;
        return controller;
    };
    json unknownState = Controller();
    unknownState["transitions"].push_back(Transition("Idle", "Run", {Condition("Hurry", "If")}));
    json unknownParameter = Controller();
    unknownParameter["transitions"].push_back(Transition("Idle", "Walk", {Condition("Run", "If")}));
    // Mood is an Int, and If tests a Bool or a Trigger.
    json wrongTest = Controller();
    wrongTest["transitions"].push_back(Transition("Idle", "Walk", {Condition("Mood", "If")}));
    json unknownBehaviour = Controller();
    // Index 1 is Walk, the states[1] that the expected message points to.
    unknownBehaviour["states"][1]["behaviours"] = {{{"type", "Dancer"}}};
    json twice = Controller();
    twice["states"].push_back({{"name", "Walk"}});
    json offsetNotFloat = Controller();
    // Mood exists but is an Int, so the complaint must be about its type and not about a missing
    // name.
    offsetNotFloat["states"][1]["cycleOffsetParameter"] = "Mood";
    const Case cases[] = {
        {"unknown state", unknownState, "no state is named \"Run\""},
        {"unknown parameter", unknownParameter, "no parameter is named \"Run\""},
        {"test unfit for the type", wrongTest, "the test of \"Mood\" does not fit its type"},
        {"unknown behaviour", unknownBehaviour, "states[1] / behaviours[0] / type: no state behaviour"},
        {"state declared twice", twice, "\"Walk\" is declared twice"},
        {"offset not a float", offsetNotFloat, "cycleOffsetParameter \"Mood\" is not a Float parameter"},
        {"default state missing", with("defaultState", "Run"), "defaultState: no state is named \"Run\""},
        {"unknown motion", with("states", {{{"name", "A"}, {"motion", "Fly"}}}), "motion: expected one of"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.controller);
        // Looks for a fragment, so the wording around it may change.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        // Whatever the mistake, the message must also say in which file, object and component it
        // lies.
        EXPECT_NE(error.find("figure.prefab.json: object 'Body' / Animator"), std::string::npos) << error;
    }
}

TEST_F(AnimatorTest, StateHeldForTenMillionSecondsStillMovesItsPhaseByEachFrame) {
    Animator& animator = Load();
    animator.Advance(0.0f);
    ASSERT_TRUE(animator.IsInState("Idle"));
    // 10000 steps of 1000 s make 1e7 s. Floats near that size lie 1 s apart, so a frame of 0.3 s
    // would be lost if the time were kept in one.
    for (int i = 0; i < 10000; ++i) animator.Advance(1000.0f);
    EXPECT_DOUBLE_EQ(animator.StateSeconds(), 1e7);
    // Idle's cycle is 3 s: a frame of 0.3 s moves the phase on by a tenth of a cycle.
    const float before = animator.CyclePhase();
    EXPECT_GE(before, 0.0f);
    // After 1e7 s Idle has run over three million cycles, and floats of that size lie 0.25 apart,
    // too coarse for a step of 0.1.
    EXPECT_LT(before, 2.0f) << "whole cycles are dropped before the phase becomes a float";
    animator.Advance(0.3f);
    const float moved = animator.CyclePhase() - before;
    // Taking off the floor allows for a phase that wrapped: from 0.95 to 0.05 the difference is
    // -0.9, its floor is -1, and 0.1 is left.
    EXPECT_NEAR(moved - std::floor(moved), 0.1f, 1e-4f);
}
