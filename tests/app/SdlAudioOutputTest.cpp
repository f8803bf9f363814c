/*
 * Opens and closes the audio system over the SDL output while stderr is redirected to a file, then
 * checks that the file stayed empty. It does so for a driver that does not exist and for the
 * machine's default.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/app/SdlAudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "support/TestTempDir.h"

namespace {
engine::SoundRecipe Beep(const char* name) {
    engine::SoundRecipe recipe;
    recipe.name = name;
    recipe.layers.push_back({});
    return recipe;
}
}  // namespace

TEST(SdlAudioOutput, NoSoundDriverMeansSilenceAndNothingOnStderr) {
    // Both a driver that does not exist and the machine's default (on a build machine usually no
    // card at all, where ALSA would print its complaints).
    for (const char* driver : {"no-such-driver", ""}) {
        SCOPED_TRACE(driver);
        if (*driver)
            setenv("SDL_AUDIODRIVER", driver, 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        const std::string log = TestTempDir() + "/sdl-audio-stderr.txt";
        std::fflush(stderr);
        // Descriptor 2 itself is redirected, so output that C libraries write there is caught too.
        // The copy in saved is the way back to the real stderr.
        const int saved = dup(2);
        FILE* capture = std::fopen(log.c_str(), "w");
        ASSERT_TRUE(capture);
        dup2(fileno(capture), 2);
        {
            // The block ends the audio system's life before stderr is restored, so messages
            // printed while closing are captured as well.
            engine::AudioSystem audio(std::make_unique<engine::SdlAudioOutput>());
            audio.AddSounds({Beep("beep")});
            audio.Resume();
            if (*driver) {
                for (int i = 0; i < 10; ++i) audio.Play("beep");
                EXPECT_EQ(audio.GetState(), engine::AudioSystem::State::Unavailable);
            }
        }
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        std::fclose(capture);
        std::ifstream in(log);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "");
    }
    unsetenv("SDL_AUDIODRIVER");
}
