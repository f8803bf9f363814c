#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "Bot.h"
#include "CurrentGame.h"
#include "RunReport.h"
#include "engine/core/Input.h"
#include "support/GameWorld.h"
#include "support/TestTempDir.h"

namespace {
// The game, the report and the bot as the program holds them over a restart: the watchers follow
// the scene's current game after every frame.
class CurrentGameTest : public GameWorld {
protected:
    void SetUp() override {
        StartGame();
        ReloadBuildsTheSameGame();
        current = std::make_unique<CurrentGame>(*scene);
        report.Attach(*current->Get());
        bot = std::make_unique<Bot>(BotKind::Greedy, *current->Get(), *ui);
    }

    // One frame of the program: the bot's input, the frame, then following the game.
    void PlayFrames(int count) {
        for (int i = 0; i < count; ++i) {
            bot->BeforeFrame();
            RunFrames(1);
            if (current->Follow()) {
                report.Restart(*current->Get());
                bot->Follow(*current->Get());
            }
            report.SampleFrame(current->Get(), *scene, 1.0);
        }
    }

    nlohmann::json WrittenReport() {
        const std::string path = TestTempDir() + "/current-game.report.json";
        std::string error;
        EXPECT_TRUE(report.Write(path, *current->Get(), *scene, 0.0, error)) << error;
        std::ifstream file(path);
        return nlohmann::json::parse(file);
    }

    std::unique_ptr<CurrentGame> current;
    RunReport report;
    std::unique_ptr<Bot> bot;
};
}  // namespace

TEST_F(CurrentGameTest, FollowsTheNewGameAfterEachReloadAndOnlyThen) {
    Game* first = current->Get();
    ASSERT_EQ(first, game);
    PlayFrames(10);
    EXPECT_EQ(current->Get(), first) << "no restart, no change";
    EXPECT_EQ(current->Restarts(), 0);

    // A new game may take the old one's memory, so the old one is told gone by a checked reference.
    engine::Ref<Game> previous = first;
    for (int restart = 1; restart <= 3; ++restart) {
        SCOPED_TRACE(restart);
        scene->RequestReload(restart % 2 == 0);  // the popups' reload at once, key R's in the background
        PlayFrames(2);
        EXPECT_FALSE(previous);
        ASSERT_NE(current->Get(), nullptr);
        EXPECT_EQ(current->Restarts(), restart);
        EXPECT_EQ(scene->FindObjectOfType<Game>(), current->Get());
        previous = current->Get();
    }
}

TEST_F(CurrentGameTest, BackgroundRestartLeavesTheBotPlayingTheNewGame) {
    PlayFrames(3);  // the bot buys an Add with the start money
    ASSERT_EQ(current->Get()->Model().AddLevel().Value(), 1);
    scene->RequestReload(true);
    PlayFrames(2);
    ASSERT_EQ(current->Restarts(), 1);
    EXPECT_EQ(current->Get()->Model().AddLevel().Value(), 0) << "the new game starts from the scene";
    PlayFrames(90);  // the bot looks for a button it could not reach again after a second
    EXPECT_EQ(current->Get()->Model().AddLevel().Value(), 1) << "the bot presses the new game's buttons";
}

TEST_F(CurrentGameTest, ReportCoversTheRunButTheEconomyOfTheLastGameOnly) {
    PlayFrames(3);
    scene->RequestReload(false);
    PlayFrames(1);
    const double restartedAt = clock().FrameTime();
    PlayFrames(89);
    const nlohmann::json written = WrittenReport();
    EXPECT_EQ(written["frames"], 93) << "frames of the whole run";
    EXPECT_EQ(written["restarts"], 1);
    EXPECT_NEAR(written["gameStartedAt"].get<double>(), restartedAt, 1e-6);
    ASSERT_EQ(written["purchases"].size(), 1u) << "only the new game's Add";
    EXPECT_GE(written["purchases"][0]["t"].get<double>(), restartedAt);
    EXPECT_EQ(written["money"], 300 - 250);
    EXPECT_EQ(written["addLevel"], 1);
}

TEST_F(CurrentGameTest, LostGameIsNoneAndNotARestart) {
    scene->Destroy(game->Object());
    PlayFrames(1);
    EXPECT_EQ(current->Get(), nullptr);
    EXPECT_FALSE(current->Follow());
    EXPECT_EQ(current->Restarts(), 0);
}
