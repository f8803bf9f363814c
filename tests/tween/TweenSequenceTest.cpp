/*
 * Tests sequences, which place tweens, pauses and callbacks on one shared timeline. The tests
 * build a sequence, step it through the frame loop, and compare transforms and a log of fired
 * callbacks with the expected moments. They cover normal play, completing or killing a sequence
 * early, a callback that stops its own sequence, and the loss of an object that a later part
 * needs. The last test covers the rule that building is over once the first step is taken.
 */
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "support/DeathTests.h"
#include "tween/TweenWorld.h"

using engine::Ease;
using engine::SceneObject;
using engine::Transform;
using engine::TweenSequence;
namespace Tweens = engine::Tweens;

namespace {
class TweenSequenceTest : public TweenWorld {
protected:
    std::vector<std::string> log;
    // The returned callback holds its own copy of the text but points back to the fixture, where
    // the log lives.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

// The floating fare text: drifts for the whole duration, pops up in the first third, fades in
// the last; all three start values show the moment it is built.
struct FloatingText {
    SceneObject* object;
    float alpha = 0.5f;
    bool active = true;

    TweenSequence& Emit(glm::vec3 at, glm::vec3 move, float duration) {
        Transform& t = object->GetTransform();
        TweenSequence& sequence = Tweens::Sequence(object->GetScene());
        // The three parts are joined, so they share one start. A duration of 0.9 gives a drift
        // from 0 to 0.9 s, a scale-up from 0 to 0.3 s, and a fade that waits 0.6 s and then runs
        // for 0.3 s.
        sequence.Join(Tweens::LocalMove(t, at + move, duration).From(at).SetEase(Ease::Linear))
            .Join(Tweens::LocalScale(t, glm::vec3(1), duration / 3).From(glm::vec3(0)).SetEase(Ease::OutQuad))
            .Join(Tweens::To<float>(
                      object->GetScene(), [this] { return alpha; }, [this](float a) { alpha = a; }, 0.0f,
                      duration / 3)
                      .From(1.0f)
                      .SetDelay(duration / 3 * 2)
                      .SetEase(Ease::Linear));
        // The callback writes to this struct, as the fade does, so the struct has to live as long
        // as the sequence plays.
        sequence.BindTo(*object).OnComplete([this] { active = false; });
        return sequence;
    }
};
}  // namespace

TEST_F(TweenSequenceTest, FloatingTextPopsUpDriftsAndFadesOnItsTimeline) {
    FloatingText text{&Make("profit text")};
    Transform& t = text.object->GetTransform();
    // Position and scale start far from the From values, so the checks right after Emit prove that
    // those are applied without a frame having run.
    t.SetLocalPosition({9, 9, 9});
    t.SetLocalScale({2, 2, 2});
    text.Emit({100, 50, 0}, {0, 60, 0}, 0.9f);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(100, 50, 0));
    EXPECT_EQ(t.LocalScale(), glm::vec3(0));
    EXPECT_EQ(text.alpha, 1.0f);

    RunFrames(17);  // 0.283 s
    EXPECT_LT(t.LocalScale().x, 1.0f);
    RunFrames(1);  // 0.3 s
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
    EXPECT_EQ(text.alpha, 1.0f);
    // A third of the linear drift is done: 50 + 20 = 70.
    EXPECT_NEAR(t.LocalPosition().y, 50 + 60 / 3.0f, 1e-3f);

    RunFrames(18);  // 0.6 s: the fade begins
    // The sixtieths add up in floating point and may land a hair past 0.6 s, so the alpha is
    // compared with a tolerance.
    EXPECT_NEAR(text.alpha, 1.0f, 1e-4f);
    RunFrames(9);  // 0.75 s
    // The fade has run for 0.15 s of its 0.3 s.
    EXPECT_NEAR(text.alpha, 0.5f, 1e-3f);
    RunFrames(8);  // 0.883 s
    EXPECT_TRUE(text.active);
    EXPECT_GT(text.alpha, 0.0f);
    RunFrames(1);  // 0.9 s
    EXPECT_FALSE(text.active);
    EXPECT_EQ(text.alpha, 0.0f);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(100, 110, 0));
    EXPECT_EQ(t.LocalScale(), glm::vec3(1));
}

TEST_F(TweenSequenceTest, PartsPlayInTimelineOrderWithCallbacksAtTheirMoments) {
    Transform& t = Make("gondola").GetTransform();
    std::vector<float> at;
    auto stamp = [&](const char* what) {
        // The label is captured by copy because the parameter is gone once stamp returns, while
        // the log and the times are reached by reference.
        return [&, what] {
            log.push_back(what);
            at.push_back(clock().Now());
        };
    };
    TweenSequence& sequence = Tweens::Sequence(*scene);
    // The timeline is a pause from 0 to 0.2 s, the scale-up to 0.3 s and the punch to 0.55 s. The
    // inserted callback is added last but names its own time, 0.1 s, so it fires first.
    sequence.AppendInterval(0.2f)
        .AppendCallback(stamp("reset rotation"))
        .Append(Tweens::LocalScale(t, glm::vec3(1), 0.1f)
                    .From(glm::vec3(0))
                    .SetEase(Ease::Linear)
                    .OnComplete(stamp("full size")))
        .AppendCallback(stamp("effect"))
        .Append(Tweens::PunchScale(t, glm::vec3(0.3f), 0.25f, 1, 1.0f))
        .InsertCallback(0.1f, stamp("inserted early"));
    sequence.OnComplete(stamp("done"));
    // 0.2 + 0.1 + 0.25. Callbacks take no time, and the inserted one lies inside the existing
    // span.
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.55f);
    // The From value shows at once, although its part does not begin until 0.2 s.
    EXPECT_EQ(t.LocalScale(), glm::vec3(0));

    // Steps of 0.05 s fall on each of the expected moments, and 3 s in total leaves ample time
    // after the end, so a callback fired twice would show in the log.
    RunFrames(60, 0.05f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"inserted early", "reset rotation", "full size", "effect", "done"}));
    std::vector<float> expected{0.1f, 0.2f, 0.3f, 0.3f, 0.55f};
    // The sizes must agree before the loop uses one index for both vectors.
    ASSERT_EQ(at.size(), expected.size());
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], expected[i], 1e-4f) << log[i];
    EXPECT_EQ(t.LocalScale(), glm::vec3(1)) << "the punch starts from the full size and ends there";
}

TEST_F(TweenSequenceTest, CompletingPlaysTheRestAtOnceAndFiresEveryPendingCallbackInOrder) {
    Transform& t = Make("a").GetTransform();
    TweenSequence& sequence = Tweens::Sequence(*scene);
    sequence.AppendCallback(Note("start"))
        .Append(Tweens::LocalMove(t, {1, 0, 0}, 1.0f).OnComplete(Note("moved")))
        .AppendCallback(Note("middle"))
        .Append(Tweens::LocalScale(t, glm::vec3(3), 1.0f))
        .AppendCallback(Note("end"));
    sequence.OnComplete(Note("complete"));
    // The handle is what the test asks after the kill, when the sequence has ended.
    engine::TweenHandle handle = sequence;
    // Half of the first move is played, so only the callback at time zero has fired.
    RunFrames(1, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    handle.Kill(true);
    // The callback of a part comes before the one appended after it, and the sequence's own
    // completion comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "moved", "middle", "end", "complete"}));
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(t.LocalScale(), glm::vec3(3));
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenSequenceTest, KillingWithoutCompletionFiresNothingAndFreezesEveryPart) {
    Transform& t = Make("a").GetTransform();
    TweenSequence& sequence = Tweens::Sequence(*scene);
    sequence.Append(Tweens::LocalMove(t, {2, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .Join(Tweens::LocalScale(t, glm::vec3(3), 1.0f).SetEase(Ease::Linear))
        .AppendCallback(Note("end"));
    sequence.OnComplete(Note("complete"));
    engine::TweenHandle handle = sequence;
    RunFrames(1, 0.5f);
    handle.Kill(false);
    // Another full second would carry both parts to their ends if the kill had not stopped them.
    RunFrames(2, 0.5f);
    EXPECT_TRUE(log.empty());
    // Half of each linear part was played: 0 to 2 stops at 1, and the scale from 1 to 3 stops at
    // 2.
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(t.LocalScale(), glm::vec3(2));
}

TEST_F(TweenSequenceTest, ACallbackThatStopsItsOwnSequenceEndsItThere) {
    Transform& t = Make("a").GetTransform();
    TweenSequence& sequence = Tweens::Sequence(*scene);
    sequence.AppendInterval(0.1f)
        .AppendCallback([&] { Tweens::KillAll(t, false); })
        .AppendCallback(Note("after"))
        .Append(Tweens::LocalMove(t, {1, 0, 0}, 0.1f));
    sequence.OnComplete(Note("complete"));
    RunFrames(10, 0.05f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0));
}

TEST_F(TweenSequenceTest, SequenceDiesWithTheObjectOfAPartStillToPlay) {
    SceneObject& merged = Make("merged gondola");
    SceneObject& survivor = Make("survivor");
    // The parent survives, so only the loss of the child can end the sequence.
    merged.GetTransform().SetParent(&survivor.GetTransform());
    merged.GetTransform().SetLocalPosition({3, 0, 0});
    TweenSequence& flight = Tweens::Sequence(*scene);
    // The pause keeps both parts waiting at 0.1 s, when the object is destroyed, so the sequence
    // has to watch targets it has not begun to move.
    flight.AppendInterval(0.5f)
        .Append(Tweens::LocalMove(merged.GetTransform(), glm::vec3(0), 0.5f))
        .Join(Tweens::LocalRotate(merged.GetTransform(), glm::quat(1, 0, 0, 0), 0.5f));
    flight.OnComplete(Note("landed"));
    engine::TweenHandle handle = flight;
    RunFrames(1, 0.1f);
    scene->Destroy(merged);
    // 2 s is well past the 1 s timeline, so a sequence still alive would have logged its landing.
    RunFrames(20, 0.1f);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_TRUE(log.empty());
}

using TweenSequenceDeathTest = TweenSequenceTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is what the alias
// is for.
TEST_F(TweenSequenceDeathTest, OnlyFreshTweensCanJoinASequenceAndOnlyBeforeItsFirstStep) {
    SKIP_UNLESS_PRECONDITIONS_STOP();
    Transform& t = Make("a").GetTransform();
    // Started on its own and stepped by the frame below, so it is no longer fresh when the
    // sequence is offered it.
    auto& stepped = Tweens::LocalMove(t, {1, 0, 0}, 1.0f);
    RunFrames(1);
    TweenSequence& sequence = Tweens::Sequence(*scene);
    EXPECT_DEATH_IF_SUPPORTED(sequence.Append(stepped), "only a fresh tween can join a sequence");
    auto& fresh = Tweens::LocalScale(t, glm::vec3(2), 1.0f);
    sequence.Append(fresh);
    // The statement of a death test runs in a child process, so the refused append leaves the
    // tween and its sequence unchanged here.
    EXPECT_DEATH_IF_SUPPORTED(Tweens::Sequence(*scene).Append(fresh), "only a fresh tween")
        << "already in a sequence";
    // This frame is the sequence's first step, after which neither a pause nor a callback may be
    // added.
    RunFrames(1);
    EXPECT_DEATH_IF_SUPPORTED(sequence.AppendInterval(1.0f), "before its first step")
        << "the sequence has started";
    EXPECT_DEATH_IF_SUPPORTED(sequence.AppendCallback([] {}), "before its first step");
}
