#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/WavFile.h"
#include "support/Loudness.h"
#include "support/MainSceneWorld.h"

namespace {
constexpr int Rate = 44100;
constexpr size_t SamplesPerFrame = Rate / 60;

class SoundBalanceTest : public MainSceneWorld {
protected:
    // What the game's mixer gives out frame by frame, the music stopped, while `each` runs before
    // every frame.
    template <class Each>
    std::vector<float> Capture(float seconds, Each each) {
        std::vector<float> mixed;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            each(frame);
            RunFrames(1);
            mixed.resize(mixed.size() + SamplesPerFrame);
            output->mixer->Mix(mixed.data() + mixed.size() - SamplesPerFrame, SamplesPerFrame);
        }
        return mixed;
    }

    // One effect alone, as the game plays it: at full gain and its own pitch.
    std::vector<float> Alone(const std::string& sound) const {
        engine::AudioMixer mixer(Rate);
        mixer.Play(audio->Clip(sound), 1.0f);
        std::vector<float> mixed(3 * Rate);
        mixer.Mix(mixed.data(), mixed.size());
        return mixed;
    }
};
}  // namespace

// The balance the README's table shows, measured as EBU R128 short-term loudness (3 s windows) of
// what the mixer gives out: the densest burst of coins the game can make (a fare every frame for
// 2 s, paced and mixed by the game's own sounds) and each effect as the game plays it, alone.
TEST_F(SoundBalanceTest, ABurstOfCoinsStaysBelowTheFanfareTheBoostNearAddAndTheRefusedKnockBelowAdd) {
    Game& game = LoadMainScene();
    audio->StopLoop("music");
    const std::vector<float> burst = Capture(3.0f, [&](int frame) {
        if (frame < 120) game.Events().payout.Publish({10, 0});
    });
    if (const char* dir = std::getenv("FERRIS_SOUND_MIX_DIR"))  // for measuring it with ffmpeg
        std::ofstream(std::string(dir) + "/coin burst.wav", std::ios::binary)
            << engine::EncodeWav({burst, Rate, false});
    const double coins = Loudness::MaxShortTerm(burst, Rate);
    auto alone = [this](const char* sound) { return Loudness::MaxShortTerm(Alone(sound), Rate); };
    const double expand = alone("expand"), boost = alone("boost"), add = alone("add"),
                 refused = alone("refused");
    EXPECT_LE(coins, expand - 3.0) << "burst " << coins << " LUFS, expand " << expand;
    EXPECT_NEAR(boost, add, 3.0) << "boost " << boost << " LUFS, add " << add;
    EXPECT_LT(refused, add) << "refused " << refused << " LUFS, add " << add;
    // Each is heard: none far below the music under them.
    for (double loudness : {coins, expand, boost, add, refused}) EXPECT_GT(loudness, alone("music") - 8.0);
}
