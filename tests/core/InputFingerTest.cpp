/*
 * Feeds finger events to the input state and checks the finger count and the single pointer
 * derived from them. Facts about "this frame" last until the next BeginFrame, while fingers that
 * are down and the pointer's position carry over. Events must therefore come after the BeginFrame
 * of the frame they belong to.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"

TEST(InputFingers, ThirdFingerDownIsAThreeFingerTapForThatFrameOnly) {
    engine::Input input;
    using engine::Input;
    input.FingerDown(10);
    input.FingerDown(11);
    EXPECT_FALSE(input.FingerCountReachedThisFrame(3));
    input.FingerDown(12);
    EXPECT_TRUE(input.FingerCountReachedThisFrame(3));
    EXPECT_EQ(input.FingersDown(), 3);
    // Starting a frame clears the tap but lifts no finger, so three are still down here.
    input.BeginFrame();
    EXPECT_FALSE(input.FingerCountReachedThisFrame(3));
    // A finger lifted and put back makes three again: a second tap.
    input.FingerUp(12);
    // A second lift of the same finger is ignored: the count stays at 2 instead of dropping to 1.
    input.FingerUp(12);
    EXPECT_EQ(input.FingersDown(), 2);
    input.FingerDown(13);
    EXPECT_TRUE(input.FingerCountReachedThisFrame(3));
    input.Reset();
    EXPECT_EQ(input.FingersDown(), 0);
}

namespace {
// Only x varies, as the test compares nothing else of the position.
engine::InputEvent Finger(engine::InputEventKind kind, int64_t finger, float x) {
    engine::InputEvent event;
    event.kind = kind;
    event.finger = finger;
    event.position = {x, 100.0f};
    return event;
}
}  // namespace

TEST(InputFingers, PrimaryPointerIsTheFirstFingerDownUntilItLifts) {
    engine::Input input;
    using engine::Input;
    using Kind = engine::InputEventKind;
    // One event and the pointer state expected right after it.
    struct Step {
        const char* what;
        Kind kind;
        int64_t finger;
        float x;
        bool pressed, held, released;
        float pointerX;  // where the pointer is after the step
    };
    // Each step is one frame.
    const Step steps[] = {
        {"first finger down", Kind::FingerDown, 1, 10, true, true, false, 10},
        {"second finger down", Kind::FingerDown, 2, 20, false, true, false, 10},
        {"second finger moves", Kind::FingerMove, 2, 25, false, true, false, 10},
        {"first finger moves", Kind::FingerMove, 1, 15, false, true, false, 15},
        {"second finger up", Kind::FingerUp, 2, 25, false, true, false, 15},
        {"third finger down", Kind::FingerDown, 3, 30, false, true, false, 15},
        {"first finger up", Kind::FingerUp, 1, 16, false, false, true, 16},
        {"third finger moves", Kind::FingerMove, 3, 35, false, false, false, 16},
        {"third finger up", Kind::FingerUp, 3, 35, false, false, false, 16},
        {"a new finger down", Kind::FingerDown, 4, 40, true, true, false, 40},
        {"it lifts", Kind::FingerUp, 4, 41, false, false, true, 41},
    };
    // The steps show that the pointer is not handed on. Finger 3 is still down when finger 1 lifts
    // at 16, yet the pointer is released and stays at 16 while finger 3 moves to 35. Only finger
    // 4, which lands when no other finger is down, presses it again, at 40.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        input.BeginFrame();
        input.Feed(Finger(step.kind, step.finger, step.x));
        EXPECT_EQ(input.PointerPressedThisFrame(), step.pressed);
        EXPECT_EQ(input.PointerHeld(), step.held);
        EXPECT_EQ(input.PointerReleasedThisFrame(), step.released);
        EXPECT_EQ(input.PointerPosition().x, step.pointerX);
    }
    EXPECT_EQ(input.FingersDown(), 0);
}
