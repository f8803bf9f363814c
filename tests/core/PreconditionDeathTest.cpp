/*
 * Breaks the engine's preconditions one by one and checks that each stops the program with a line
 * giving the condition, its place and the reason. Most cases are rows of a table: a name for the
 * trace, a function that breaks the rule and the text expected in the message. Death tests run the
 * offending statement in a child process, so the loop carries on to the next row. The last test
 * covers builds with assertions on or off.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SlotMap.h"
#include "engine/core/Status.h"
#include "engine/core/World.h"
#include "support/DeathTests.h"

namespace {
struct WidgetTag;
using Widgets = engine::SlotMap<int, WidgetTag>;

// One row of a table of broken rules. The says text is joined to a regular expression, so
// characters special to one would need escaping.
struct Violation {
    const char* name;
    std::function<void()> commit;
    const char* says;  // part of the one line on stderr
};

// The Ref outlives the world that owned its object, so the arrow has to notice the deletion
// instead of following an old pointer.
void ReachThroughARefToADeletedObject() {
    auto world = std::make_unique<engine::World>();
    const engine::Ref<engine::SceneObject> ref(&world->GetScene().CreateObject("doomed"));
    world.reset();  // deletes its scene's objects
    ref->SetActive(false);
}

void ReachThroughANullRef() {
    const engine::Ref<engine::SceneObject> none;
    (*none).SetActive(false);
}

void GetAWidgetByAStaleHandle() {
    Widgets widgets;
    const Widgets::Id stale = widgets.Insert(std::make_unique<int>(1));
    widgets.Remove(stale);
    // The second widget takes over the freed slot, so the stale handle's index points at a live
    // object and only its generation gives it away.
    widgets.Insert(std::make_unique<int>(2));
    ++widgets.Get(stale);
}

void FindAWidgetByAnotherMapsHandle() {
    Widgets mine;
    Widgets theirs;
    // Gives this map a widget in its first slot as well, so the foreign handle's index and
    // generation would fit here. Only a check of which map issued it can tell.
    mine.Insert(std::make_unique<int>(1));
    const Widgets::Id foreign = theirs.Insert(std::make_unique<int>(2));
    static_cast<void>(mine.Find(foreign));
}

void ReadTheValueOfAFailedResult() {
    const engine::Result<int> failed = engine::Status::Fail("no widget");
    static_cast<void>(failed.Value());
}

void MakeAResultWithoutValueFromAFineStatus() {
    // A fine Status carries neither a value nor an error, so the conversion to a Result is itself
    // the broken rule.
    const engine::Result<int> confused = engine::Status::Ok();
    static_cast<void>(confused);
}
}  // namespace

TEST(PreconditionDeathTest, ABrokenPreconditionStopsTheProgramNamingTheConditionItsPlaceAndWhy) {
    SKIP_UNLESS_PRECONDITIONS_STOP();
    const Violation violations[] = {
        {"a Ref to a deleted object", ReachThroughARefToADeletedObject,
         "a Ref to a deleted or missing object"},
        {"a null Ref", ReachThroughANullRef, "a Ref to a deleted or missing object"},
        {"a stale slot-map handle", GetAWidgetByAStaleHandle, "stale or null handle"},
        {"another slot map's handle", FindAWidgetByAnotherMapsHandle, "a handle of another map"},
        {"the value of a failed Result", ReadTheValueOfAFailedResult,
         "the value of a failed Result was read"},
        {"a Result from a fine Status", MakeAResultWithoutValueFromAFineStatus, "needs a failed Status"},
    };
    for (const Violation& violation : violations) {
        SCOPED_TRACE(violation.name);
        // The pattern asks for the condition, then a header name and line number in brackets, then
        // the reason. The rows of this table break checks that sit in headers.
        EXPECT_DEATH_IF_SUPPORTED(
            violation.commit(), std::string("assertion failed: .+ \\(.+\\.h:[0-9]+\\): .*") + violation.says);
    }
}

namespace {
// Runs the world's next frame from inside its own Update.
struct FrameInAFrame : engine::Component {
    // Runs while the outer RunFrame is still on the stack, which makes the call nested.
    void Update() override { GetWorld().Loop().RunFrame(0.01); }
};

// Adds a system to the loop while the frame runs.
struct SystemInAFrame : engine::Component {
    void Update() override { GetWorld().AddSystem(std::make_unique<NoSystem>()); }
    struct NoSystem : engine::FrameSystem {};
};

// Leaves something behind as it goes: fine while the scene plays, not while it is torn down.
struct LeavesAMark : engine::Component {
    void OnDestroy() override { Object().GetScene().CreateObject("mark"); }
};

// The world lives only for this call. The component's Update breaks the rule inside RunFrame,
// after add has returned normally.
void RunOneFrameWith(const std::function<void(engine::SceneObject&)>& add) {
    engine::World world;
    add(world.GetScene().CreateObject("o"));
    world.Loop().RunFrame(0.01);
}
}  // namespace

TEST(PreconditionDeathTest, CallsAcrossWorldsOrInTheWrongPhaseStopAtTheCall) {
    SKIP_UNLESS_PRECONDITIONS_STOP();
    const Violation violations[] = {
        {"a parent in another world",
         [] {
             engine::World one;
             engine::World other;
             // The parent's transform belongs to the other world's scene, so creating the child
             // would tie two scenes together.
             one.GetScene().CreateObject("child", &other.GetScene().CreateObject("parent").GetTransform());
         },
         "a transform's parent is in its own scene"},
        {"destroying another world's object",
         [] {
             engine::World one;
             engine::World other;
             one.GetScene().Destroy(other.GetScene().CreateObject("theirs"));
         },
         "an object is destroyed by its own scene"},
        {"a frame inside a frame",
         [] { RunOneFrameWith([](auto& o) { o.template AddComponent<FrameInAFrame>(); }); },
         "a frame runs to its end before the next starts"},
        {"a system joining during a frame",
         [] { RunOneFrameWith([](auto& o) { o.template AddComponent<SystemInAFrame>(); }); },
         "systems join a frame loop between frames"},
        {"an object made while the scene is torn down",
         [] {
             engine::World world;
             // No frame is run: the world's destructor at the end of this lambda triggers
             // OnDestroy, which then tries to make an object in the scene being torn down.
             world.GetScene().CreateObject("o").AddComponent<LeavesAMark>();
         },
         "no objects are made while their scene is torn down"},
    };
    for (const Violation& violation : violations) {
        SCOPED_TRACE(violation.name);
        // Same pattern as in the first table, except that these checks are in .cpp files.
        EXPECT_DEATH_IF_SUPPORTED(
            violation.commit(),
            std::string("assertion failed: .+ \\(.+\\.cpp:[0-9]+\\): .*") + violation.says);
    }
}

TEST(PreconditionDeathTest, TheLineNamesTheConditionAndTheFileAndLineOfTheCheck) {
    SKIP_UNLESS_PRECONDITIONS_STOP();
    // With seats at 3 the condition 3 > 4 is false, and the message must quote it as written, with
    // the variable's name and not its value.
    const int seats = 3;
    EXPECT_DEATH_IF_SUPPORTED(
        FERRIS_ASSERT(seats > 4, "a gondola seats at least four"),
        "assertion failed: seats > 4 \\(.*PreconditionDeathTest\\.cpp:[0-9]+\\): a gondola seats at "
        "least four");
}

TEST(Preconditions, AreNotEvaluatedWhereAssertionsAreCompiledOut) {
    int evaluated = 0;
    // The increment shows whether the condition ran: 1 with assertions on, 0 when they are
    // compiled out. A condition must therefore have no side effect that the program relies on.
    FERRIS_ASSERT(++evaluated > 0, "counts its evaluations");
    EXPECT_EQ(evaluated, engine::AssertionsEnabled ? 1 : 0);
}
