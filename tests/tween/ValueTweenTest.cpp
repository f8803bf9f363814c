/*
 * Starts value tweens on transforms and plain callbacks, steps the test world frame by frame, and
 * reads back what was written. Each test makes an object, builds a tween through a chain of
 * setters, and then runs frames of a chosen length, so the expected value follows from elapsed
 * time over duration. A chain can be kept as a handle, through which a test stops the tween early,
 * with or without completing it, or asks whether it is still active. The last two tests destroy
 * the target, which leaves the scene at the end of a frame, so they need a frame to run before
 * they check for silence.
 */
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "tween/TweenWorld.h"

using engine::Axis;
using engine::Ease;
using engine::Transform;
using engine::Tween;
namespace Tweens = engine::Tweens;

namespace {
class ValueTweenTest : public TweenWorld {};

glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

// Rotation angle about +Z of a rotation that turns only about Z, in (-180, 180].
float DegreesAboutZ(glm::quat q) {
    // Measuring where the X axis ends up gives the same answer for q and -q, which stand for one
    // rotation, so the sign of the quaternion cannot upset a comparison.
    glm::vec3 x = q * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(x.y, x.x));
}
}  // namespace

TEST_F(ValueTweenTest, MovesFromTheValueFoundWhenItStartsToTheEndValue) {
    Transform& t = Make("a").GetTransform();
    t.SetLocalPosition({1, 0, 0});
    Tweens::LocalMove(t, {3, 0, 0}, 1.0f).SetEase(Ease::Linear);
    t.SetLocalPosition({2, 0, 0});  // before the first step: this is where it starts
    RunFrames(1, 0.5f);
    // Half of a linear second from 2 to 3 is 2.5. A start captured at creation, when x was 1,
    // would give 2.0 here.
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 2.5f);
    RunFrames(1, 0.5f);
    // Exact equality on purpose: the last step has to land on the end value itself, not on a
    // rounded blend near it.
    EXPECT_EQ(t.LocalPosition(), glm::vec3(3, 0, 0));
}

TEST_F(ValueTweenTest, FromValueShowsAtOnceAndHoldsThroughTheStartDelay) {
    Transform& t = Make("a").GetTransform();
    Tweens::LocalScale(t, glm::vec3(1), 0.1f).From(glm::vec3(0)).SetDelay(0.2f).SetEase(Ease::Linear);
    EXPECT_EQ(t.LocalScale(), glm::vec3(0));
    // The delay ends at 0.2 s and the tween at 0.3 s. The checks fall at about 0.15 s (still
    // held), 0.25 s (halfway) and 0.35 s (finished), and the middle one tests a range so that
    // frame rounding does not matter.
    RunSeconds(0.15f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(0));
    RunSeconds(0.1f);
    EXPECT_GT(t.LocalScale().x, 0.0f);
    EXPECT_LT(t.LocalScale().x, 1.0f);
    RunSeconds(0.1f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1));
}

TEST_F(ValueTweenTest, ScaleAxisTweenLeavesTheOtherAxesAlone) {
    Transform& t = Make("arm").GetTransform();
    t.SetLocalScale({2, 1, 3});
    Tweens::LocalScaleAxis(t, Axis::Y, 1.0f, 0.5f).From(0.0f).SetEase(Ease::InCubic);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2, 0, 3));
    RunSeconds(0.25f);
    // Y is passed back as it stands while X and Z get new values. A tween that stored the whole
    // scale at its start would bring back 2 and 3 on the next step.
    t.SetLocalScale({4, t.LocalScale().y, 5});  // others may change while it runs
    RunSeconds(0.3f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(4, 1, 5));
}

TEST_F(ValueTweenTest, RotationTurnsTheShortWayRound) {
    struct Case {
        float from, to, halfway;
    };
    // From 170 to -170 is 20 degrees through 180, not 340 back through 0, and 10 to 350 passes 0
    // in the same way. The plain quarter turn is the control case.
    for (Case c : std::vector<Case>{{170, -170, 180}, {-170, 170, 180}, {10, 350, 0}, {0, 90, 45}}) {
        Transform& t = Make("wheel arm").GetTransform();
        t.SetLocalRotation(AboutZ(c.from));
        Tweens::LocalRotate(t, AboutZ(c.to), 1.0f).SetEase(Ease::Linear);
        RunFrames(1, 0.5f);
        float halfway = DegreesAboutZ(t.LocalRotation());
        // The remainder folds the difference into -180 to 180, so a reading of -180 where 180 is
        // expected differs by -360 and counts as zero.
        EXPECT_NEAR(std::abs(std::remainder(halfway - c.halfway, 360.0f)), 0.0f, 1e-3f)
            << c.from << " -> " << c.to << " was at " << halfway;
        RunFrames(1, 0.5f);
        // A dot product of 1 or -1 means the same orientation, whichever sign the tween ended on.
        EXPECT_NEAR(std::abs(glm::dot(t.LocalRotation(), AboutZ(c.to))), 1.0f, 1e-6f);
    }
}

TEST_F(ValueTweenTest, TheSameOrientationWrittenWithTheOppositeSignDoesNotTurn) {
    Transform& t = Make("a").GetTransform();
    t.SetLocalRotation(AboutZ(30));
    // Negating all four components keeps the orientation but makes the dot product with the start
    // -1. Blending without first flipping one side would swing the object away at the halfway
    // point.
    Tweens::LocalRotate(t, -AboutZ(30), 1.0f).SetEase(Ease::Linear);
    RunFrames(1, 0.5f);
    EXPECT_NEAR(DegreesAboutZ(t.LocalRotation()), 30.0f, 1e-3f);
}

TEST_F(ValueTweenTest, StoppingCompletesToTheEndValueOrLeavesTheValueWhereItStands) {
    for (bool complete : {true, false}) {
        Transform& t = Make("a").GetTransform();
        int completions = 0;
        engine::TweenHandle move =
            Tweens::LocalMove(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        engine::TweenHandle turn = Tweens::LocalRotate(t, AboutZ(90), 1.0f).SetEase(Ease::Linear);
        engine::TweenHandle axis = Tweens::LocalScaleAxis(t, Axis::Z, 3.0f, 1.0f).SetEase(Ease::Linear);
        // A quarter of the way gives x = 1, a turn of 22.5 degrees and a Z scale of 1 + 0.25 * 2 =
        // 1.5, the values that must remain when the tweens are stopped without completing.
        RunFrames(1, 0.25f);
        for (auto* handle : {&move, &turn, &axis}) handle->Kill(complete);
        EXPECT_EQ(completions, complete ? 1 : 0);
        glm::vec3 position = t.LocalPosition();
        EXPECT_FLOAT_EQ(position.x, complete ? 4.0f : 1.0f);
        EXPECT_NEAR(DegreesAboutZ(t.LocalRotation()), complete ? 90.0f : 22.5f, 1e-3f);
        EXPECT_FLOAT_EQ(t.LocalScale().z, complete ? 3.0f : 1.5f);
        // These 0.75 s would carry a tween that was still running to its end, and would also
        // expose a second completion callback.
        RunFrames(3, 0.25f);
        EXPECT_EQ(t.LocalPosition(), position) << "a stopped tween moved on";
        EXPECT_EQ(completions, complete ? 1 : 0);
    }
}

TEST_F(ValueTweenTest, CompletingBeforeTheFirstStepJumpsPastTheDelayToTheEnd) {
    Transform& t = Make("a").GetTransform();
    engine::TweenHandle handle = Tweens::LocalMove(t, {0, 5, 0}, 1.0f).SetDelay(2.0f);
    // No frame has run, so the tween is still inside its two-second delay and has not yet taken a
    // start value. Completing must work without either.
    handle.Kill(true);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0, 5, 0));
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(ValueTweenTest, TweenOnADestroyedObjectStopsAndNeverTouchesItAgain) {
    engine::SceneObject& object = Make("text");
    float alpha = 1.0f;
    int writes = 0;
    engine::TweenHandle fade = Tweens::To<float>(
                                   *scene, [&] { return alpha; },
                                   [&](float a) {
                                       alpha = a;
                                       ++writes;
                                   },
                                   0.0f, 1.0f)
                                   .BindTo(object);
    engine::TweenHandle move = Tweens::LocalMove(object.GetTransform(), {1, 1, 1}, 1.0f);
    RunFrames(3);
    int writesWhileAlive = writes;
    EXPECT_GT(writesWhileAlive, 0);
    scene->Destroy(object);
    RunFrames(1);  // the object leaves at the end of this frame
    // Counted again because the fade may still write during the frame in which the object is
    // leaving.
    writesWhileAlive = writes;
    RunFrames(2);
    EXPECT_EQ(writes, writesWhileAlive);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsActive());
    // Handles outlive their tweens, so completing through one that has already ended must do
    // nothing.
    fade.Kill(true);
    move.Kill(true);
    EXPECT_EQ(writes, writesWhileAlive);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(ValueTweenTest, KillingWithCompletionAfterTheTargetIsGoneTouchesNothing) {
    engine::SceneObject& object = Make("a");
    int writes = 0;
    Tween& tween = Tweens::To<float>(
                       *scene, [] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f)
                       .BindTo(object);
    engine::TweenHandle handle = tween;
    scene->Destroy(object);
    RunFrames(1, 0.0f);  // zero-length frame: the object goes at its end, the tween has not moved
    writes = 0;
    // Unlike the test above, no frame runs after the object has gone, so the kill itself has to
    // notice that the target is missing before it writes the end value.
    handle.Kill(true);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(handle.IsActive());
}
