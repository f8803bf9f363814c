/*
 * Runs the game manager component in a test world whose frames are stepped by hand, and checks the
 * settings it changes there, how often it connects for attribution and how it stores the stage
 * number. A client that only counts takes the place of the real one. The last test needs no world
 * and reads the API key through the environment.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/PlayerPrefs.h"
#include "engine/core/AppServices.h"
#include "engine/tasks/TaskScheduler.h"
#include "framework/AttributionClient.h"
#include "framework/GlobalWord.h"
#include "framework/OrvoGameManager.h"
#include "support/TestPlayerStore.h"
#include "support/TestTempDir.h"
#include "support/TestWorld.h"

namespace {
// A global, because the client is handed over to Install and the tests keep no pointer to it; the
// fixture resets it before each test.
int g_connections = 0;

class CountingClient : public AttributionClient {
public:
    void Connect() override { ++g_connections; }
};

class OrvoGameManagerTest : public TestWorld {
protected:
    OrvoGameManagerTest() {
        g_connections = 0;
        AttributionClient::Install(std::make_unique<CountingClient>());
        loop->AddSystem(tasks);
    }
    ~OrvoGameManagerTest() override { AttributionClient::Install(nullptr); }
    engine::TaskScheduler tasks;
};
}  // namespace

TEST_F(OrvoGameManagerTest, CapsTheFrameRateAndSilencesTheLogOfItsOwnWorldOneFrameAfterStart) {
    engine::World other;
    Make("manager").AddComponent<OrvoGameManager>();
    RunFrames(1);
    EXPECT_EQ(world->GetAppServices().TargetFrameRate(), 0)
        << "still the engine's default in the first frame";
    EXPECT_TRUE(world->GetAppServices().GetLog().IsEnabled());
    RunFrames(1);
    EXPECT_EQ(world->GetAppServices().TargetFrameRate(), 60);
    EXPECT_FALSE(world->GetAppServices().GetLog().IsEnabled());
    EXPECT_TRUE(other.GetAppServices().GetLog().IsEnabled()) << "another world's program logs on";
    EXPECT_EQ(other.GetAppServices().TargetFrameRate(), 0);
}

TEST_F(OrvoGameManagerTest, ConnectsOnceAtStartAndOncePerResume) {
    Make("manager").AddComponent<OrvoGameManager>();
    RunFrames(2);
    // One connection at start and one for each of three resumes make 4; if pausing connected too,
    // there would be 7.
    for (int i = 0; i < 3; ++i) {
        scene->BroadcastApplicationPause(true);
        scene->BroadcastApplicationPause(false);
    }
    EXPECT_EQ(g_connections, 4);
}

TEST_F(OrvoGameManagerTest, StageNumberStartsAtOneAndSurvivesARestart) {
    std::string first = TestTempDir() + "/stage-store-a", second = TestTempDir() + "/stage-store-b";
    // Leftovers of an earlier run would hold stage 3 and break the first expectation of 1.
    std::filesystem::remove_all(first);
    std::filesystem::remove_all(second);
    auto& manager = Make("manager").AddComponent<OrvoGameManager>();
    setenv("FERRIS_PARK_DATA", first.c_str(), 1);
    EXPECT_EQ(manager.CurrentStageNum(), 1);
    manager.SetCurrentStageNum(3);
    EXPECT_EQ(manager.CurrentStageNum(), 3);
    // The same manager now answers from the other folder, so a stage number kept in the component
    // would fail here.
    setenv("FERRIS_PARK_DATA", second.c_str(), 1);
    EXPECT_EQ(manager.CurrentStageNum(), 1) << "another installation";
    setenv("FERRIS_PARK_DATA", first.c_str(), 1);
    EXPECT_EQ(manager.CurrentStageNum(), 3) << "read back from the file";
    UseTestPlayerStore();
}

TEST(GlobalWord, ApiKeyComesFromTheEnvironmentAndMustBeWellFormed) {
    setenv("FERRIS_ATTRIBUTION_API_KEY", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 1);
    EXPECT_EQ(GlobalWord::ATTRIBUTION_API_KEY(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    setenv("FERRIS_ATTRIBUTION_API_KEY", "short", 1);
    EXPECT_EQ(GlobalWord::ATTRIBUTION_API_KEY(), "");
    // The same 32 characters apart from case, so only the lower case can be what is refused; a
    // refusal reads as an empty string.
    setenv("FERRIS_ATTRIBUTION_API_KEY", "abcdefghijklmnopqrstuvwxyz012345", 1);
    EXPECT_EQ(GlobalWord::ATTRIBUTION_API_KEY(), "") << "lower case is not a key";
    unsetenv("FERRIS_ATTRIBUTION_API_KEY");
}
