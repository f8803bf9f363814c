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
