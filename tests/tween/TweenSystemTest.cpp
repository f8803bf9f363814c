/*
 * Checks how tweens are stepped, stopped and outlived. Most tests start tweens on transforms of
 * the TweenWorld scene, run frames of chosen lengths and compare the transforms with values worked
 * out from the elapsed share of the duration. Linear easing is set wherever a value is read
 * halfway, so that share is also the share of the distance. The rest step a tween by hand, let a
 * second world die under a handle, or start a tween where no system exists.
 */
#include <memory>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenUpdate.h"
#include "engine/tween/Tweens.h"
#include "support/DeathTests.h"
#include "tween/TweenWorld.h"

using engine::Ease;
using engine::Transform;
using engine::TweenHandle;
using engine::TweenUpdate;
namespace Tweens = engine::Tweens;

namespace {
class TweenSystemTest : public TweenWorld {};
}  // namespace

TEST_F(TweenSystemTest, KillAllStopsEveryAnimationOnThatTransformOnly) {
    // Both ways of stopping: with false the values freeze where they are, with true they jump to
    // their ends.
    for (bool complete : {false, true}) {
        Transform& a = Make("a").GetTransform();
        Transform& b = Make("b").GetTransform();
        TweenHandle move = Tweens::LocalMove(a, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
        TweenHandle scale = Tweens::LocalScale(a, glm::vec3(5), 1.0f).SetEase(Ease::Linear);
        auto& sequence = Tweens::Sequence(*scene);
        sequence.AppendInterval(0.5f).Append(Tweens::LocalMove(a, {0, 0, 8}, 1.0f));
        // The handle can still be asked about the sequence after KillAll has ended it, when the
        // reference may no longer be used.
        TweenHandle inSequence = sequence;
        TweenHandle other = Tweens::LocalMove(b, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
        // A quarter of each one-second tween: the move reaches 4 * 0.25 = 1 and the scale 1 + 4 *
        // 0.25 = 2, while the sequence is still inside its 0.5 s interval.
        RunFrames(1, 0.25f);

        Tweens::KillAll(a, complete);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(scale.IsActive());
        EXPECT_FALSE(inSequence.IsActive());
        EXPECT_TRUE(other.IsActive());
        if (complete) {
            // Oldest first, so the sequence's move, made last, has the last word.
            EXPECT_EQ(a.LocalPosition(), glm::vec3(0, 0, 8));
            EXPECT_EQ(a.LocalScale(), glm::vec3(5));
        } else {
            EXPECT_EQ(a.LocalPosition(), glm::vec3(1, 0, 0));
            EXPECT_EQ(a.LocalScale(), glm::vec3(2));
        }
        // The second quarter brings b to 4 * 0.5 = 2, while a must not move on any more.
        RunFrames(1, 0.25f);
        EXPECT_FLOAT_EQ(b.LocalPosition().x, 2.0f);
        EXPECT_EQ(a.LocalScale(), complete ? glm::vec3(5) : glm::vec3(2));
        // Half of b's tween is still to run; it is ended here so that it doesn't play on into the
        // next round.
        other.Kill();
    }
}

TEST_F(TweenSystemTest, KillAllReachesTweensMadeThisFrameBeforeTheirFirstStep) {
    Transform& t = Make("label").GetTransform();
    TweenHandle punch = Tweens::PunchScale(t, glm::vec3(0.1f), 0.15f);
    // No frame has run since the punch was made, so KillAll has to find tweens that are still
    // waiting for their first step.
    Tweens::KillAll(t, false);
    EXPECT_FALSE(punch.IsActive());
    RunFrames(3);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1));
}

TEST_F(TweenSystemTest, FixedStepTweensAdvanceOnlyInPhysicsSteps) {
    Transform& arm = Make("arm").GetTransform();
    Transform& text = Make("text").GetTransform();
    Tweens::LocalMove(arm, {1, 0, 0}, 0.2f).SetEase(Ease::Linear).SetUpdate(TweenUpdate::FixedStep);
    Tweens::LocalMove(text, {1, 0, 0}, 0.2f).SetEase(Ease::Linear);
    // The frame tween has done 0.01 / 0.2 = 0.05 of its way, while the physics tween waits for a
    // whole step.
    RunFrames(1, 0.01f);  // no physics step yet
    EXPECT_EQ(loop->FixedStepsLastFrame(), 0);
    EXPECT_EQ(arm.LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(text.LocalPosition().x, 0.05f);
    RunFrames(1, 0.05f);  // 0.06 carried: three steps
    EXPECT_EQ(loop->FixedStepsLastFrame(), 3);
    // Three steps of 0.02 s make 0.06 of 0.2 s, or 0.3. The other tween gets there by frame time,
    // 0.01 + 0.05.
    EXPECT_FLOAT_EQ(arm.LocalPosition().x, 0.3f);
    EXPECT_FLOAT_EQ(text.LocalPosition().x, 0.3f);
    RunFrames(1, 0.015f);  // no step
    EXPECT_FLOAT_EQ(arm.LocalPosition().x, 0.3f);
}

TEST_F(TweenSystemTest, TweensMadeDuringAStepStartAtTheNextButFromValuesShowAtOnce) {
    Transform& t = Make("a").GetTransform();
    Transform& other = Make("b").GetTransform();
    // The callback runs inside the system's own step, so the new tween is added while the running
    // ones are being advanced.
    Tweens::LocalMove(t, {1, 0, 0}, 0.1f).OnComplete([&] {
        Tweens::LocalScale(other, glm::vec3(2), 0.1f).From(glm::vec3(0.5f)).SetEase(Ease::Linear);
    });
    RunFrames(1, 0.15f);  // 0.05 s left over when the move ends: not handed to the new tween
    // The From value is written when the tween is made; had the spare 0.05 s been used as well,
    // the scale would already be 1.25.
    EXPECT_EQ(other.LocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(tweens.RunningCount(), 1u);
    RunFrames(1, 0.05f);
    // Half of 0.1 s, so halfway from 0.5 to 2.
    EXPECT_FLOAT_EQ(other.LocalScale().x, 1.25f);
}

TEST_F(TweenSystemTest, AStepHandsBackTheTimeLeftOverAtTheEnd) {
    Transform& t = Make("a").GetTransform();
    auto& tween = Tweens::LocalMove(t, {1, 0, 0}, 0.3f).SetDelay(0.2f);
    // Step takes the time by reference and leaves in it what it didn't use. The first 0.1 s goes
    // wholly into the 0.2 s delay. Of the next 0.7 s, 0.1 finishes the delay and 0.3 plays the
    // move, so 0.3 comes back and the result is false.
    float dt = 0.1f;
    EXPECT_TRUE(tween.Step(dt));
    EXPECT_EQ(dt, 0.0f);
    dt = 0.7f;
    EXPECT_FALSE(tween.Step(dt));
    EXPECT_NEAR(dt, 0.3f, 1e-6f);
    EXPECT_EQ(tween.State(), engine::TweenState::Completed);
}

TEST_F(TweenSystemTest, HandlesStaySafeAfterTheTweenEndsAndAfterTheSystemIsGone) {
    Transform& t = Make("a").GetTransform();
    TweenHandle finished = Tweens::LocalMove(t, {1, 0, 0}, 0.1f);
    TweenHandle empty;
    EXPECT_TRUE(finished.IsActive());
    RunSeconds(0.2f);
    EXPECT_FALSE(finished.IsActive());
    // Killing through a handle whose tween has ended, or that never had one, must do nothing, even
    // when asked to complete.
    finished.Kill(true);
    empty.Kill(true);
    EXPECT_FALSE(empty.IsActive());

    TweenHandle orphan;
    {
        engine::World other;  // its tween plays on its own system, and goes with it
        engine::TweenSystem& inner = other.AddSystem(std::make_unique<engine::TweenSystem>());
        orphan = Tweens::LocalMove(other.GetScene().CreateObject("b").GetTransform(), {5, 0, 0}, 1.0f);
        EXPECT_EQ(inner.RunningCount(), 1u);
        EXPECT_EQ(tweens.RunningCount(), 0u);
        EXPECT_TRUE(orphan.IsActive());
    }
    // The inner world has been destroyed with its system, so the handle must notice this without
    // touching the dead tween.
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill(true);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 0, 0));
    // The count rises as soon as the tween is made, with no frame run.
    Tweens::LocalMove(t, {2, 0, 0}, 1.0f);
    EXPECT_EQ(tweens.RunningCount(), 1u) << "on the system of its own world";
}

TEST(TweenSystemDeathTest, StartingATweenInAWorldWithoutASystemStopsAtTheStart) {
    SKIP_UNLESS_PRECONDITIONS_STOP();
    engine::World world;
    // Asking for a missing system gives null; only starting a tween without one stops the program.
    EXPECT_EQ(engine::TweenSystem::Of(world), nullptr);
    EXPECT_DEATH_IF_SUPPORTED(Tweens::Sequence(world.GetScene()), "a tween plays on the TweenSystem");
}
