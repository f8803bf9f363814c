/*
 * Drives an AudioSystem over a FakeAudioOutput. Input events are handed to Filter directly, the
 * names of sounds that really start come back through the play observable into `played`, and the
 * fake counts its starts and exposes the mixer. The tests take the system from Suspended to
 * Running or Unavailable and check which requests get through in each state.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/rx/Subscription.h"
#include "support/FakeAudioOutput.h"

namespace {
engine::SoundRecipe Beep(const char* name, bool loop = false) {
    engine::SoundRecipe recipe;
    recipe.name = name;
    recipe.layers.push_back({});
    recipe.loop = loop;
    recipe.loopLength = 0.5f;
    return recipe;
}

engine::InputEvent Event(engine::InputEventKind kind) {
    engine::InputEvent event;
    event.kind = kind;
    return event;
}

struct AudioSystemTest : testing::Test {
    AudioSystemTest() {
        auto fake = std::make_unique<FakeAudioOutput>();
        // Taken before the move, since the system owns the output from the next line on. The
        // pointer is good for as long as the world keeps the system.
        output = fake.get();
        audio = &world.AddSystem(std::make_unique<engine::AudioSystem>(std::move(fake)));
        audio->AddSounds({Beep("beep"), Beep("music", true)});
        subscription = audio->OnPlayAsObservable().Subscribe(
            [this](const engine::PlayedSound& s) { played.push_back(s.name); });
    }
    FakeAudioOutput* output;
    engine::World world;
    engine::AudioSystem* audio = nullptr;
    // Declared after world, so it is destroyed while the system it listens to still exists.
    engine::Subscription subscription;
    std::vector<std::string> played;
};
}  // namespace

TEST_F(AudioSystemTest, StartsAtTheEndOfTheFirstTouchOrClickOrAtAKeyAndNotBefore) {
    EXPECT_EQ(engine::AudioSystem::Of(world.GetScene()), audio);
    audio->PlayLoop("music");
    audio->Play("beep");  // before the first touch: dropped, not saved up
    for (auto kind : {engine::InputEventKind::PointerMove, engine::InputEventKind::KeyUp,
                      engine::InputEventKind::FingerDown, engine::InputEventKind::PointerDown})
        EXPECT_FALSE(audio->Filter(Event(kind)));
    EXPECT_EQ(audio->GetState(), engine::AudioSystem::State::Suspended);
    EXPECT_EQ(output->starts, 0);
    for (auto kind : {engine::InputEventKind::FingerUp, engine::InputEventKind::PointerUp,
                      engine::InputEventKind::KeyDown}) {
        EXPECT_FALSE(audio->Filter(Event(kind))) << "the press still reaches the game";
        EXPECT_EQ(audio->GetState(), engine::AudioSystem::State::Running);
    }
    // Three events that each could start the output came in, yet only the first did.
    EXPECT_EQ(output->starts, 1);
    EXPECT_EQ(played, std::vector<std::string>{"music"});  // the loop asked for while waiting
    audio->Play("beep");
    audio->PlayLoop("music");  // already playing
    EXPECT_EQ(played, (std::vector<std::string>{"music", "beep"}));
    // The loop and one beep: the repeated PlayLoop added neither a voice nor an entry in `played`.
    EXPECT_EQ(output->mixer->VoiceCount(), 2u);
}

TEST_F(AudioSystemTest, WithoutADeviceEverythingIsSilentAndTriedOnce) {
    output->available = false;
    audio->Resume();
    EXPECT_EQ(audio->GetState(), engine::AudioSystem::State::Unavailable);
    for (int frame = 0; frame < 100; ++frame) {
        audio->Filter(Event(engine::InputEventKind::PointerDown));
        audio->Play("beep");
        audio->PlayLoop("music");
        audio->SetMuted(frame % 2 == 0);
    }
    // The one start is the failed attempt in Resume; a hundred frames of presses and requests add
    // none.
    EXPECT_EQ(output->starts, 1);
    EXPECT_TRUE(played.empty());
}

TEST_F(AudioSystemTest, UnknownSoundsAreIgnoredAndMuteReachesTheMixer) {
    // Running first, so that an empty `played` is due to the unknown name and not to a suspended
    // system dropping the sound.
    audio->Resume();
    audio->Play("no such sound");
    EXPECT_TRUE(played.empty());
    audio->SetMuted(true);
    EXPECT_TRUE(audio->Muted());
    EXPECT_TRUE(output->mixer->Muted());
    // The loop was never started; stopping it must simply do nothing.
    audio->StopLoop("music");
}
