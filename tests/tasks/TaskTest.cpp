/*
 * Exercises coroutine tasks against a frame loop driven by hand. A task runs inside its caller
 * until a wait suspends it, and then the TaskScheduler in the world's loop resumes it during a
 * later RunFrames. The tests pin down the exact frame of each resumption, how often a condition is
 * tested, and what becomes of tasks whose guest, scheduler or world cannot serve them. Frame
 * counts start at 0, so the first frame run is frame 1.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/Waits.h"
#include "support/DeathTests.h"
#include "support/TestWorld.h"

using engine::NextFrame;
using engine::Ref;
using engine::SceneObject;
using engine::Task;
using engine::Time;
using engine::WaitSeconds;
using engine::WaitUntil;

namespace {
// The fixture owns the scheduler, not the world, so that a test can drop it while the world lives
// on.
class TaskTest : public TestWorld {
protected:
    TaskTest() { loop->AddSystem(*scheduler); }
    ~TaskTest() override {
        // The scheduler is a member here and so goes before the base's world. The loop has to let
        // go of it first, or it would keep a reference to a destroyed system. It is null when the
        // test has already removed and dropped it.
        if (scheduler) loop->RemoveSystem(*scheduler);
    }

    std::unique_ptr<engine::TaskScheduler> scheduler = std::make_unique<engine::TaskScheduler>();
};

// What a task saw on resuming. -1 means it has not resumed yet; 0 would not do, because a wait of
// zero seconds really stamps frame 0.
struct Stamp {
    long frame = -1;
    double time = -1;
};

// The coroutine keeps only references to its world and stamp, so both must outlive the wait.
Task WaitThenStamp(engine::World& world, float seconds, Stamp& stamp) {
    co_await WaitSeconds(world, seconds);
    stamp = {world.GetTime().FrameCount(), world.GetTime().Now()};
}

Task Steps(engine::World& world, std::vector<std::string>& log) {
    log.push_back("before");
    co_await NextFrame(world);
    log.push_back("frame " + std::to_string(world.GetTime().FrameCount()));
    co_await NextFrame(world);
    log.push_back("frame " + std::to_string(world.GetTime().FrameCount()));
}

// Sets its flag in its Update of a given frame.
class Switch : public engine::Component {
public:
    explicit Switch(long frame) : _frame(frame) {}
    // The scheduler tests conditions after the components' Update, so a task waiting on the flag
    // resumes in this same frame.
    void Update() override {
        if (GetWorld().GetTime().FrameCount() == _frame) On = true;
    }
    bool On = false;

private:
    long _frame;
};

// A guest walking to the ride: waits for its arrival, then leaves. The guest may be destroyed by
// someone else meanwhile; the task sees its Ref as none and ends without touching it.
Task WalkToEntrance(Ref<Switch> guest, std::vector<std::string>& log) {
    // Fetched before the wait, while the guest is sure to exist.
    engine::World& world = guest->GetWorld();
    // Holds for a destroyed guest too, otherwise the task would wait forever. It is a named
    // variable because the lambda owns a Ref, and WaitUntil refuses such a condition as a
    // temporary.
    auto arrived = [guest] { return !guest || guest->On; };
    co_await WaitUntil(world, arrived);
    // The wait ends for either reason, so which one it was must be settled before the guest is
    // touched.
    if (!guest) {
        log.push_back("gone");
        co_return;
    }
    guest->Object().GetScene().Destroy(guest->Object());
    log.push_back("arrived");
}

// Counts how many were destroyed: the frame of a task that never resumes must still free its locals.
struct Guard {
    explicit Guard(int& destroyed) : _destroyed(destroyed) {}
    ~Guard() { ++_destroyed; }
    int& _destroyed;
};

// Suspends for good with a guard and a heap block in its frame: the guard counts the release, and
// a leak check would report the block if the frame were dropped without destroying its locals.
// ranOn turns true only if the task is wrongly resumed.
Task WaitForever(engine::World& world, int& destroyed, bool& ranOn) {
    Guard guard(destroyed);
    auto payload = std::make_unique<std::vector<int>>(1000, 7);
    co_await WaitUntil(world, [] { return false; });
    ranOn = true;
}
// Asks whether WaitUntil accepts a condition of this type and value category. A plain type stands
// for a temporary written in place, and a type with & for a named variable.
template <class Condition>
concept Waitable = requires(Condition&& condition) {
    WaitUntil(std::declval<engine::World&>(), std::forward<Condition>(condition));
};
using OwningCondition = decltype([guest = Ref<SceneObject>()] { return !guest; });
using BorrowingCondition = decltype([] { return true; });
}  // namespace

// g++ 12 would destroy an owning condition written inside the co_await twice.
static_assert(!Waitable<OwningCondition>, "an owning temporary must be refused");
static_assert(Waitable<OwningCondition&>, "a named owning condition is fine");
static_assert(Waitable<BorrowingCondition>, "a condition owning nothing may be written in place");

// The call itself logs "before" and returns at the first wait. Two of the three frames each resume
// the task once; the third finds it finished and adds nothing.
TEST_F(TaskTest, RunsSynchronouslyUntilItsFirstWait) {
    std::vector<std::string> log;
    Steps(*world, log);
    log.push_back("caller goes on");
    EXPECT_EQ(log, (std::vector<std::string>{"before", "caller goes on"}));
    RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "caller goes on", "frame 1", "frame 2"}));
}

// Each case waits 0.5 s, stops one frame short of the expected one and then runs that frame. With
// 0.3 s frames the clock reads 0.3 after frame 1 and 0.6 after frame 2, so the task resumes in
// frame 2.
TEST_F(TaskTest, WaitSecondsResumesOnTheFirstFrameAtOrAfterTheDeadline) {
    struct Case {
        float frameSeconds;
        long expectedFrame;
    };
    // At 120 fps the float sum of sixty frames falls just short of 0.5.
    for (Case c : std::vector<Case>{{1.0f / 60, 30}, {1.0f / 120, 60}, {0.125f, 4}, {0.3f, 2}}) {
        // Puts the frame count back to zero so that expectedFrame counts from this case. The task
        // of the case before has already finished.
        clock().Reset();
        Stamp stamp;
        WaitThenStamp(*world, 0.5f, stamp);
        RunFrames(static_cast<int>(c.expectedFrame) - 1, c.frameSeconds);
        EXPECT_EQ(stamp.frame, -1) << c.frameSeconds << " s frames: resumed too early";
        RunFrames(1, c.frameSeconds);
        EXPECT_EQ(stamp.frame, c.expectedFrame) << c.frameSeconds << " s frames";
        // The tolerance covers the 120 fps case, where the task must resume in frame 60 although
        // the clock is a hair under 0.5.
        EXPECT_GE(stamp.time, 0.5f - 1e-5f);
    }
}

TEST_F(TaskTest, WaitSecondsCountsFromTheMomentOfTheWait) {
    RunFrames(1, 1.0f);
    Stamp stamp;
    WaitThenStamp(*world, 0.5f, stamp);
    RunFrames(1, 0.25f);
    EXPECT_EQ(stamp.frame, -1);
    RunFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(stamp.time, 1.5f);
}

// The stamp is written during the call, before any frame has run, and nothing is left with the
// scheduler.
TEST_F(TaskTest, ZeroSecondsGoesOnWithoutSuspending) {
    Stamp stamp;
    WaitThenStamp(*world, 0.0f, stamp);
    EXPECT_EQ(stamp.frame, 0);
    EXPECT_EQ(scheduler->SuspendedCount(), 0u);
}

// One test at the wait and one in each of frames 1 to 3 make four. The fifth, in frame 4, finds
// the flag set and resumes the task, after which the condition is not tested again.
TEST_F(TaskTest, WaitUntilResumesInTheFrameTheConditionHoldsTestingItOncePerFrame) {
    Switch& guest = Make("guest").AddComponent<Switch>(4);
    int tests = 0;
    long resumedIn = -1;
    // The lambda captures nothing and takes all it needs as parameters. The lambda object dies
    // with this statement while its coroutine lives on, so captures would dangle.
    [](engine::World& world, Switch& s, int& tests, long& resumedIn) -> Task {
        co_await WaitUntil(world, [&] {
            ++tests;
            return s.On;
        });
        resumedIn = world.GetTime().FrameCount();
    }(*world, guest, tests, resumedIn);
    EXPECT_EQ(tests, 1) << "tested at the wait";
    RunFrames(3);
    EXPECT_EQ(tests, 4);
    EXPECT_EQ(resumedIn, -1);
    RunFrames(1);
    EXPECT_EQ(resumedIn, 4);
    EXPECT_EQ(tests, 5);
    RunFrames(2);
    EXPECT_EQ(tests, 5);
}

// The walking guest would switch on only in frame 100, so within these five frames nothing but its
// destruction can end its wait. The arriving one switches on in frame 3 and is destroyed by its
// own task, which leaves the scene empty.
TEST_F(TaskTest, ATaskWaitingOnADestroyedObjectSeesItGoneAndEndsQuietly) {
    std::vector<std::string> log;
    Switch& walking = Make("walking guest").AddComponent<Switch>(100);
    Switch& arriving = Make("arriving guest").AddComponent<Switch>(3);
    WalkToEntrance(&walking, log);
    WalkToEntrance(&arriving, log);
    RunFrames(1);
    scene->Destroy(walking.Object());  // by someone else, before it arrives
    RunFrames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"gone", "arrived"}));
    EXPECT_EQ(scene->ObjectCount(), 0u);
    EXPECT_EQ(scheduler->SuspendedCount(), 0u);
}

TEST_F(TaskTest, DestroyingTheSchedulerFreesEverySuspendedTaskWithoutRunningItOn) {
    int destroyed = 0;
    bool ranOn = false;
    for (int i = 0; i < 3; ++i) WaitForever(*world, destroyed, ranOn);
    RunFrames(2);
    EXPECT_EQ(scheduler->SuspendedCount(), 3u);
    EXPECT_EQ(destroyed, 0);
    // Out of the loop before it is destroyed, as the loop still refers to it. The null pointer
    // left by the reset tells the fixture's destructor to skip its own removal.
    loop->RemoveSystem(*scheduler);
    scheduler.reset();
    EXPECT_EQ(destroyed, 3);
    EXPECT_FALSE(ranOn);
}

// Guards against a wait begun during the scheduler's pass being picked up by that same pass, which
// would make the count 2 after the first frame.
TEST_F(TaskTest, ATaskResumedInAFrameThatWaitsAgainIsTestedFromTheNextFrame) {
    int tests = 0;
    [](engine::World& world, int& tests) -> Task {
        co_await NextFrame(world);
        co_await WaitUntil(world, [&] {
            ++tests;
            return false;
        });
    }(*world, tests);
    RunFrames(1);  // resumed here; the second wait is tested once at the wait
    EXPECT_EQ(tests, 1);
    RunFrames(1);
    EXPECT_EQ(tests, 2);
}

// The world without a scheduler is asked again after the other has got one, which would catch a
// lookup shared between worlds.
TEST(TaskSchedulerOf, IsTheSchedulerInTheWorldsLoopOrNone) {
    engine::World without;
    EXPECT_EQ(engine::TaskScheduler::Of(without), nullptr);
    engine::World with;
    engine::TaskScheduler& scheduler = with.AddSystem(std::make_unique<engine::TaskScheduler>());
    EXPECT_EQ(engine::TaskScheduler::Of(with), &scheduler);
    EXPECT_EQ(engine::TaskScheduler::Of(without), nullptr);
}

TEST(TaskSchedulerDeathTest, ATaskThatWaitsInAWorldWithoutASchedulerStopsAtTheWait) {
    SKIP_UNLESS_PRECONDITIONS_STOP();
    // The condition is false, so the task really has to suspend; one that held at once might go on
    // without needing a scheduler.
    EXPECT_DEATH_IF_SUPPORTED(
        {
            engine::World without;
            [](engine::World& world) -> engine::Task { co_await WaitUntil(world, [] { return false; }); }(
                without);
        },
        "a task waits on the TaskScheduler of its world");
}
