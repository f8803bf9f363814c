/*
 * Captures standard error around log calls to check that a disabled log prints nothing and an
 * enabled one prints level and text.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

TEST(Log, SwitchingOffSilencesOutput) {
    engine::Log::SetEnabled(false);
    testing::internal::CaptureStderr();
    engine::Log::Info("hidden");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The switch is global, so it has to be turned on again or later tests would log nothing.
    engine::Log::SetEnabled(true);
    testing::internal::CaptureStderr();
    engine::Log::Warning("shown");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] shown\n");
}
