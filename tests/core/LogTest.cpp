/*
 * Captures stderr to check that a log's switch silences its output and that each world's log has a
 * switch of its own.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/AppServices.h"
#include "engine/core/World.h"

TEST(Log, SwitchingOffSilencesOutput) {
    engine::Log log;
    log.SetEnabled(false);
    testing::internal::CaptureStderr();
    log.Info("hidden");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    log.SetEnabled(true);
    // Reading the captured text ended the first capture, so the second message needs a new one.
    testing::internal::CaptureStderr();
    log.Warning("shown");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] shown\n");
}

TEST(Log, EachWorldHasASwitchOfItsOwn) {
    engine::World quiet;
    engine::World talking;
    quiet.GetAppServices().GetLog().SetEnabled(false);
    testing::internal::CaptureStderr();
    quiet.GetAppServices().GetLog().Warning("hidden");
    // Logged after the other world was silenced: a switch shared between worlds would lose this
    // line too.
    talking.GetAppServices().GetLog().Warning("shown");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] shown\n");
}
