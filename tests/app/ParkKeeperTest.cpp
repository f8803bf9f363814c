/*
 * Drives a ParkKeeper on the shipped Main scene inside the test process and reads its save file
 * back as JSON after each step. The fixture loads the scene, Keep() builds the keeper and ties it
 * to the scene's Game, and RunFrames hands the keeper's AfterFrame to the application's loop, so
 * Keep() has to come before any frames. Time away is a pause, a jump of wallClock and a resume,
 * with no real waiting. After a reload the tests look up the new Game and give it to the keeper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "ParkKeeper.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSystems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavSystem.h"
#include "engine/ui/Button.h"
#include "game/ControlButtonsView.h"
#include "game/GameComponents.h"
#include "support/FileContents.h"
#include "support/TestTempDir.h"

namespace {
using nlohmann::json;

// The shipped scene in an application without a display, its park kept by a ParkKeeper in the
// test's folder, with a wall clock the test moves.
class ParkKeeperTest : public testing::Test {
protected:
    static inline const std::string Scene = FERRIS_ASSET_DIR "/scenes/Main.scene.json";

    ParkKeeperTest() : app(Headless()) {
        RegisterGameComponents();
        // The save is named after the running test and removed, so a test starts without a park
        // even if an earlier run left one.
        path = TestTempDir() + "/keeper-" + testing::UnitTest::GetInstance()->current_test_info()->name() +
               ".json";
        std::filesystem::remove(path);
        engine::AddEngineSystems(app);
        engine::SceneLoader::LoadSceneFile(app.GetScene(), Scene);
        engine::NavSystem& nav = *app.FindSystem<engine::NavSystem>();
        nav.SetBakeFile(engine::NavMeshBakeFile::PathFor(Scene));
        EXPECT_EQ(nav.Rebuild().Error(), "");
    }
    static engine::ApplicationSettings Headless() {
        engine::ApplicationSettings settings;
        settings.headless = true;
        settings.needsDisplay = false;
        return settings;
    }

    // A keeper for a window (the wall clock is the test's) unless headless.
    void Keep(bool headless = false) {
        ParkKeeper::Settings settings;
        settings.path = path;
        settings.playersOwn = false;
        settings.headless = headless;
        // The lambda reads the member at each call, so a keeper already built sees every later
        // change of wallClock.
        settings.systemClock = [this] { return wallClock; };
        // A second Keep() builds the new keeper on the same save file before the assignment
        // destroys the old one.
        keeper = std::make_unique<ParkKeeper>(app, settings);
        game = app.GetScene().FindObjectOfType<Game>();
        keeper->Prepare(*game);
        keeper->Attach(*game);
    }
    void RunFrames(int frames) {
        int left = frames;
        // The condition counts down as it is asked: for 2 frames it answers true, true, false.
        // `game` is read at each call, so the pointer must be current before the loop runs.
        app.Run({[&] { return left-- > 0; }, nullptr, [&] { keeper->AfterFrame(game); }});
    }
    // Counts 60 frames to the second: 9.5 s is 570 frames. Rounding keeps a product just below a
    // whole number from losing a frame.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds * 60.0))); }
    // Parses without exceptions: text that is not JSON gives a discarded value, for which
    // is_object() is false.
    json Saved() const { return json::parse(FileContents(path), nullptr, false); }
    double SavedSeconds() const { return Saved()["park"]["playedSeconds"].get<double>(); }
    WelcomeBackView& Welcome() { return *app.GetScene().FindObjectOfType<WelcomeBackView>(); }

    engine::Application app;
    std::string path;
    double wallClock = 1767225600.0;
    // Declared after `app` and so destroyed before it, since the keeper was built on the
    // application.
    std::unique_ptr<ParkKeeper> keeper;
    Game* game = nullptr;
};
}  // namespace

TEST_F(ParkKeeperTest, TheParkIsSavedAtTheStartAtEveryPurchaseAtOnceAndEveryTenSecondsOfPlay) {
    Keep();
    RunFrames(1);
    ASSERT_TRUE(Saved().is_object()) << "saved as the game starts";
    EXPECT_EQ(Saved()["park"]["levels"]["add"], 0);
    RunFrames(1);
    ASSERT_TRUE(game->ButtonsView()->AddButton()->Interactable());
    game->ButtonsView()->AddButton()->Click();
    // No frame runs between the click and this read, so the save has to happen within the click
    // itself.
    EXPECT_EQ(Saved()["park"]["levels"]["add"], 1) << "on disk before the next frame";
    EXPECT_EQ(Saved()["park"]["money"], game->Model().Money().Value());
    const double bought = SavedSeconds();
    RunSeconds(9.5);
    EXPECT_EQ(SavedSeconds(), bought) << "nothing changed but the fares";
    RunSeconds(1.0);
    // By now 10.5 s have passed since the purchase, and the save on disk is the one made 10 s
    // after it. The tolerance is two frames.
    EXPECT_NEAR(SavedSeconds(), bought + 10.0, 1.0 / 30.0);
    RunSeconds(10.0);
    EXPECT_NEAR(SavedSeconds(), bought + 20.0, 1.0 / 30.0);
}

TEST_F(ParkKeeperTest, ARestartSavesTheNewParkOverTheOld) {
    Keep();
    RunFrames(2);
    game->ButtonsView()->AddButton()->Click();
    ASSERT_EQ(Saved()["park"]["levels"]["add"], 1);
    app.GetScene().RequestReload(false);
    // The reload is only requested above; this frame carries it out, and the lookup below then
    // finds the new park's Game.
    RunFrames(1);
    game = app.GetScene().FindObjectOfType<Game>();
    keeper->Restart(*game);
    RunFrames(1);
    EXPECT_EQ(Saved()["park"]["levels"]["add"], 0);
    EXPECT_EQ(Saved()["park"]["gondolas"].size(), 1u);
    // A new park starts with 300, so neither the old park's money nor its bought level has leaked
    // into the save.
    EXPECT_EQ(Saved()["park"]["money"], 300);
}

TEST_F(ParkKeeperTest, AfterARestartTheNewParkCollectsWhatItEarnedAway) {
    Keep();
    RunFrames(2);
    app.GetScene().RequestReload(false);
    RunFrames(1);
    game = app.GetScene().FindObjectOfType<Game>();
    keeper->Restart(*game);
    RunFrames(2);
    app.SetPaused(true);
    wallClock += 600.0;
    app.SetPaused(false);
    ASSERT_TRUE(Welcome().IsShown());
    const int64_t before = game->Model().Money().Value();
    // Both amounts are read before the click, because collecting empties the offer and changes the
    // money.
    const int64_t offered = Welcome().Uncollected();
    Welcome().CollectButton()->Click();
    EXPECT_EQ(game->Model().Money().Value(), before + offered);
    EXPECT_EQ(Saved()["park"]["money"], before + offered);
}

TEST_F(ParkKeeperTest, APauseSavesAndAComebackAfterTheShortestAbsenceOffersWhatTheParkEarned) {
    Keep();
    RunSeconds(2.0);
    app.SetPaused(true);
    const double pausedPlay = SavedSeconds();
    EXPECT_NEAR(pausedPlay, 2.0, 1.0 / 30.0) << "saved on the way out";
    wallClock += 30.0;
    app.SetPaused(false);
    EXPECT_FALSE(Welcome().IsShown()) << "30 s is shorter than the shortest absence that counts";
    // Pausing again starts a new absence: the offer below counts 600 s, not 630.
    app.SetPaused(true);
    wallClock += 600.0;
    app.SetPaused(false);
    ASSERT_TRUE(Welcome().IsShown());
    // Time away pays half the steady income, rounded down: at 10 a second, 600 s would offer 3000.
    const int64_t offered = static_cast<int64_t>(std::floor(600.0 * game->SteadyIncome() * 0.5));
    EXPECT_EQ(Welcome().Uncollected(), offered);
    EXPECT_EQ(Saved()["uncollected"], offered) << "an offer survives a reload before it is collected";
    const int64_t before = game->Model().Money().Value();
    Welcome().CollectButton()->Click();
    EXPECT_EQ(game->Model().Money().Value(), before + offered);
    EXPECT_FALSE(Welcome().IsShown());
    EXPECT_EQ(Saved()["uncollected"], 0);
    EXPECT_EQ(Saved()["park"]["money"], before + offered) << "saved at once: a reload cannot pay twice";
}

TEST_F(ParkKeeperTest, AnOfferNotCollectedComesBackWithTheNextLaunch) {
    Keep();
    RunSeconds(2.0);
    app.SetPaused(true);
    wallClock += 600.0;
    app.SetPaused(false);
    const int64_t offered = Welcome().Uncollected();
    ASSERT_GT(offered, 0);
    // Finishes the first keeper without collecting, so the offer can reach the next one only
    // through the save file.
    keeper->Finish(game);
    // The next launch, at once: nothing more earned, the offer stands.
    app.GetScene().RequestReload(false);
    RunFrames(1);
    Keep();
    RunFrames(1);
    EXPECT_TRUE(Welcome().IsShown());
    EXPECT_EQ(Welcome().Uncollected(), offered);
}
