#include <gtest/gtest.h>

#include "engine/core/Input.h"

TEST(InputFingers, ThirdFingerDownIsAThreeFingerTapForThatFrameOnly) {
    using engine::Input;
    Input::Reset();
    Input::FingerDown(10);
    Input::FingerDown(11);
    EXPECT_FALSE(Input::FingerCountReachedThisFrame(3));
    Input::FingerDown(12);
    EXPECT_TRUE(Input::FingerCountReachedThisFrame(3));
    EXPECT_EQ(Input::FingersDown(), 3);
    Input::BeginFrame();
    EXPECT_FALSE(Input::FingerCountReachedThisFrame(3));
    // A finger lifted and put back makes three again: a second tap.
    Input::FingerUp(12);
    Input::FingerUp(12);
    EXPECT_EQ(Input::FingersDown(), 2);
    Input::FingerDown(13);
    EXPECT_TRUE(Input::FingerCountReachedThisFrame(3));
    Input::Reset();
    EXPECT_EQ(Input::FingersDown(), 0);
}

namespace {
engine::InputEvent Finger(engine::InputEventKind kind, int64_t finger, float x) {
    engine::InputEvent event;
    event.kind = kind;
    event.finger = finger;
    event.position = {x, 100.0f};
    return event;
}
}  // namespace

TEST(InputFingers, PrimaryPointerIsTheFirstFingerDownUntilItLifts) {
    using engine::Input;
    using Kind = engine::InputEventKind;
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
    Input::Reset();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Input::BeginFrame();
        Input::Feed(Finger(step.kind, step.finger, step.x));
        EXPECT_EQ(Input::PointerPressedThisFrame(), step.pressed);
        EXPECT_EQ(Input::PointerHeld(), step.held);
        EXPECT_EQ(Input::PointerReleasedThisFrame(), step.released);
        EXPECT_EQ(Input::PointerPosition().x, step.pointerX);
    }
    EXPECT_EQ(Input::FingersDown(), 0);
    Input::Reset();
}
