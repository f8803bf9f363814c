/*
 * Checks when and in what order a scene calls Update and FixedUpdate, and how streams made on a
 * component with no hooks join that order. Components and stream subscribers write tags to the
 * shared g_log, and a test compares the whole log after running a frame. Where a warm-up frame
 * runs first, the log is cleared after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/HookList.h"
#include "engine/core/HookStreams.h"
#include "engine/rx/SubscriptionBag.h"
#include "support/TestWorld.h"

using engine::Component;

namespace {
std::vector<std::string> g_log;

// Logs its Update and FixedUpdate and runs an optional action in its Update.
class Logger : public Component {
public:
    explicit Logger(std::string tag) : _tag(std::move(tag)) {}
    void Update() override {
        g_log.push_back(_tag);
        if (action) action();
    }
    void FixedUpdate() override { g_log.push_back(_tag + ".fixed"); }

    std::function<void()> action;

private:
    std::string _tag;
};

// Overrides no hook: the scene stops calling it after its first frame.
class Quiet : public Component {};

class HookListTest : public TestWorld {
protected:
    HookListTest() { g_log.clear(); }
    // Ends the subscriptions before the base fixture is torn down.
    ~HookListTest() override { bag.Dispose(); }

    // The tag is captured by value because the subscribers run in later frames, long after this
    // call has returned.
    void LogStreams(Quiet& quiet, const std::string& tag) {
        bag.Add(engine::OnUpdateAsObservable(quiet).Subscribe([tag](engine::Unit) { g_log.push_back(tag); }));
        bag.Add(engine::OnFixedUpdateAsObservable(quiet).Subscribe(
            [tag](engine::Unit) { g_log.push_back(tag + ".fixed"); }));
    }

    engine::SubscriptionBag bag;
};

TEST_F(HookListTest, ComponentWithoutHooksComesBackInItsPlaceWhenItsStreamsAreAskedFor) {
    Make("a").AddComponent<Logger>("a");
    Quiet& quiet = Make("b").AddComponent<Quiet>();
    Make("c").AddComponent<Logger>("c");
    RunFrames(1, engine::Time::FixedDeltaTime);
    g_log.clear();

    LogStreams(quiet, "b");
    // A frame of exactly one fixed step fires both hooks: the fixed pass goes through a, b and c
    // before the update pass starts.
    RunFrames(1, engine::Time::FixedDeltaTime);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.fixed", "b.fixed", "c.fixed", "a", "b", "c"}));
}

TEST_F(HookListTest, StreamAskedForDuringAFrameFiresThatFrameOnlyIfItsComponentsTurnIsStillToCome) {
    Quiet& early = Make("early").AddComponent<Quiet>();
    Logger& a = Make("a").AddComponent<Logger>("a");
    Quiet& late = Make("late").AddComponent<Quiet>();
    Logger& c = Make("c").AddComponent<Logger>("c");
    RunFrames(1, 0.001f);  // these frames add up to less than a fixed step: frame hooks only
    g_log.clear();

    a.action = [&] { LogStreams(late, "late"); };
    c.action = [&] { LogStreams(early, "early"); };
    RunFrames(1, 0.001f);
    // When a subscribes, late's turn is still ahead, so it fires. When c subscribes, early's turn
    // has passed, so it waits for the next frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "late", "c"}));
    // Left in place, the actions would subscribe again and log the tags twice.
    a.action = c.action = nullptr;
    g_log.clear();
    RunFrames(1, 0.001f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"early", "a", "late", "c"}));
}

TEST_F(HookListTest, ComponentsDestroyedOrAddedWhileHooksRunAreHandledAtTheFrameBoundaries) {
    Logger& first = Make("first").AddComponent<Logger>("first");
    auto& doomed = Make("doomed");
    doomed.AddComponent<Logger>("doomed");
    first.action = [&] {
        scene->Destroy(doomed);
        Make("new").AddComponent<Logger>("new");
        first.action = nullptr;
    };
    RunFrames(1, 0.001f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"first"})) << "a destroyed object's hooks stop at once";
    g_log.clear();
    RunFrames(1, 0.001f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"first", "new"}));
}
}  // namespace
