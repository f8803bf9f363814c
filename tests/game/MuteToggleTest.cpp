/*
 * Checks that the M key and the on-screen button switch one mute state, and that the audio, the
 * icons and the stored preference agree with it. The tests run on the main scene; one begins with
 * an empty store, the other with a stored choice.
 */
#include <gtest/gtest.h>

#include "engine/app/PlayerPrefs.h"
#include "engine/core/Input.h"
#include "game/MuteToggle.h"
#include "support/MainSceneWorld.h"

namespace {
class MuteToggleTest : public MainSceneWorld {
protected:
    MuteToggle& Toggle() { return *scene->FindObjectOfType<MuteToggle>(); }
    // Reads the prefs file anew on each call, so it reports what was really written out, and is
    // empty while the key has no value.
    std::optional<int> Stored() const {
        return engine::PlayerPrefs(prefsDir + "/prefs.txt").GetInt(MuteToggle::PrefsKey);
    }
    bool Shows(const char* icon) { return Named(icon)->IsActiveInHierarchy(); }
    void PressKeyM() {
        input().KeyDown(engine::Key::M);
        RunFrames(1);
    }
};
}  // namespace

TEST_F(MuteToggleTest, KeyMAndTheButtonSwitchTheSoundAndTheStoreKeepsIt) {
    LoadMainScene();
    EXPECT_FALSE(Toggle().Muted());
    EXPECT_FALSE(audio->Muted());
    EXPECT_TRUE(Shows("Sound Waves"));
    EXPECT_FALSE(Shows("Muted Mark"));
    EXPECT_FALSE(Stored());  // nothing written until the player chooses

    PressKeyM();
    EXPECT_TRUE(Toggle().Muted());
    EXPECT_TRUE(audio->Muted());
    EXPECT_TRUE(output->mixer->Muted());
    EXPECT_EQ(Stored(), 1);
    EXPECT_FALSE(Shows("Sound Waves"));
    EXPECT_TRUE(Shows("Muted Mark"));

    std::optional<glm::vec2> button = PointOn(*Named("Mute Button")->GetComponent<engine::Button>());
    ASSERT_TRUE(button);
    // The press goes to a screen point on the button, not to its handler. Unmuting stores 0 rather
    // than removing the key.
    Press(*button);
    RunFrames(1);
    EXPECT_FALSE(audio->Muted());
    EXPECT_EQ(Stored(), 0);
    EXPECT_TRUE(Shows("Sound Waves"));
}

TEST_F(MuteToggleTest, AMutedGameStartsMuted) {
    // This has to come before the scene loads, as the toggle takes its starting state from the
    // store.
    ASSERT_TRUE(engine::PlayerPrefs::Of(*world)->SetInt(MuteToggle::PrefsKey, 1));
    LoadMainScene();
    EXPECT_TRUE(Toggle().Muted());
    EXPECT_TRUE(audio->Muted());
    EXPECT_TRUE(Shows("Muted Mark"));
    // and a restart keeps it so
    scene->RequestReload(false);
    RunFrames(2);
    EXPECT_TRUE(Toggle().Muted());
    EXPECT_TRUE(audio->Muted());
}
