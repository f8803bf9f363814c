#include <gtest/gtest.h>

#include "game/ControlButtonsView.h"
#include "game/GameSounds.h"
#include "support/MainSceneWorld.h"

namespace {
class GameSoundsTest : public MainSceneWorld {
protected:
    // Presses and releases the button, then lets the HUD show the result a frame: a press lands on
    // the buttons as the player last saw them.
    void PressButton(engine::Button& button) {
        std::optional<glm::vec2> point = PointOn(button);
        ASSERT_TRUE(point);
        Press(*point);
        RunFrames(2);
    }
};
}  // namespace

TEST_F(GameSoundsTest, EverySoundTheSceneNamesIsRenderedAndTheMusicPlays) {
    LoadMainScene();
    for (const char* name : {"boost", "add", "merge", "merge land", "expand", "coin", "refused", "music"})
        EXPECT_TRUE(audio->HasSound(name)) << name;
    EXPECT_EQ(PlayedCount("music"), 1);
    EXPECT_TRUE(audio->Clip("music")->loop);
    // A restart keeps the one music voice going and renders nothing again.
    const auto clip = audio->Clip("coin");
    // The clip handle taken before the reload is compared afterwards: the same handle means the
    // sound was not made again.
    scene->RequestReload(false);
    RunFrames(3);
    EXPECT_EQ(audio->Clip("coin"), clip);
    EXPECT_EQ(PlayedCount("music"), 1);
}

TEST_F(GameSoundsTest, TapsBoostWithAWhooshInTheirOwnFrameThatQuickTapsDoNotStack) {
    LoadMainScene();
    Press(ScreenMiddle());
    EXPECT_EQ(PlayedCount("boost"), 1) << "in the frame of the press";
    RunSeconds(0.1f);
    Press(ScreenMiddle());
    RunFrames(1);
    EXPECT_EQ(PlayedCount("boost"), 1);
    RunSeconds(0.3f);
    Press(ScreenMiddle());
    RunFrames(1);
    EXPECT_EQ(PlayedCount("boost"), 2);
}

TEST_F(GameSoundsTest, PurchasesHaveTheirSoundsAndTheMergeLandsWhenTheSurvivorPunches) {
    Game& game = LoadMainScene();
    game.Model().Money().SetValue(1000000);
    RunFrames(2);
    ControlButtonsView& buttons = *game.ButtonsView();
    // Two Adds bring the wheel to three gondolas, the fewest a Merge accepts.
    for (int i = 0; i < 2; ++i) PressButton(*buttons.AddButton());
    EXPECT_EQ(PlayedCount("add"), 2);
    PressButton(*buttons.MergeButton());
    EXPECT_EQ(PlayedCount("merge"), 1);
    EXPECT_EQ(PlayedCount("merge land"), 0);
    // Stops 0.1 s short of the landing; the 0.2 s that follow end 0.1 s past it.
    RunSeconds(Parameters::I(*scene)->_mergeDelay3 - 0.1f);
    EXPECT_EQ(PlayedCount("merge land"), 0);
    RunSeconds(0.2f);
    EXPECT_EQ(PlayedCount("merge land"), 1);
    PressButton(*buttons.ExpandButton());
    EXPECT_EQ(PlayedCount("expand"), 1);
    EXPECT_EQ(PlayedCount("refused"), 0);
    // The presses boosted the wheel but sounded only as the buttons they were.
    EXPECT_TRUE(game.IsBoosting());
    EXPECT_EQ(PlayedCount("boost"), 0);
}

TEST_F(GameSoundsTest, APressOnADisabledButtonIsAnsweredAndBuysNothing) {
    Game& game = LoadMainScene();
    game.Model().Money().SetValue(0);
    RunFrames(2);
    ControlButtonsView& buttons = *game.ButtonsView();
    ASSERT_FALSE(buttons.MergeButton()->Interactable());
    PressButton(*buttons.MergeButton());
    PressButton(*buttons.AddButton());
    EXPECT_EQ(PlayedCount("refused"), 2);
    // Counts cannot be negative, so a sum of zero means that none of the three was played.
    EXPECT_EQ(PlayedCount("merge") + PlayedCount("add") + PlayedCount("boost"), 0);
}

TEST_F(GameSoundsTest, ABurstOfFaresIsAPacedRisingRunOfCoins) {
    Game& game = LoadMainScene();
    // Thirty riders paying in one frame, then one fare per frame for a second.
    for (int i = 0; i < 30; ++i) game.Events().payout.Publish({120, 1000});
    // All thirty payouts share one moment, so the pacer lets only the first through.
    EXPECT_EQ(PlayedCount("coin"), 1);
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        game.Events().payout.Publish({120, 1000});
    }
    std::vector<float> pitches;
    for (const engine::PlayedSound& sound : played)
        if (sound.name == "coin") pitches.push_back(sound.pitch);
    // The scene paces coins at most every 80 ms: about twelve in the second, not sixty.
    EXPECT_GE(pitches.size(), 10u);
    // One second holds 1 / 0.08 = 12.5 intervals; the bounds leave room for rounding to whole
    // frames.
    EXPECT_LE(pitches.size(), 14u);
    EXPECT_GT(pitches[3], pitches[0]);
    EXPECT_GT(pitches[2], pitches[1]);
}

TEST_F(GameSoundsTest, WithoutASoundSystemTheRecipesAreStillCheckedAndTheGamePlays) {
    world->RemoveSystem(*audio);
    audio = nullptr;
    Game& game = LoadMainScene();
    ASSERT_EQ(engine::AudioSystem::Of(scene->GetWorld()), nullptr);
    EXPECT_EQ(scene->FindObjectOfType<GameSounds>()->Recipes().size(), 8u);
    Press(ScreenMiddle());
    game.Events().payout.Publish({120, 1000});
    EXPECT_TRUE(game.IsBoosting());
}

TEST_F(GameSoundsTest, TheGameGoesQuietInTheBackground) {
    LoadMainScene();
    scene->BroadcastApplicationPause(true);
    EXPECT_TRUE(audio->Paused());
    // The pause has to reach the mixer that feeds the output, not just the audio system's own
    // flag.
    EXPECT_TRUE(output->mixer->Paused());
    scene->BroadcastApplicationPause(false);
    EXPECT_FALSE(output->mixer->Paused());
}
