/*
 * Plays hand-made clips through an AudioMixer and checks the samples that come out. The clips are
 * constants or a ramp, so the expected value at any index can be worked out by hand. Each test has
 * its own mixer at 44100 Hz, and successive Mix calls on it hear consecutive stretches of sound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioMixer.h"

namespace {
// The sample rate stays at the clip's default; the sample counts below take it to equal the
// mixer's.
std::shared_ptr<const engine::AudioClip> Constant(float value, size_t samples, bool loop = false) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->samples.assign(samples, value);
    clip->loop = loop;
    return clip;
}

std::vector<float> Mix(engine::AudioMixer& mixer, size_t frames) {
    std::vector<float> out(frames);
    mixer.Mix(out.data(), frames);
    return out;
}
}  // namespace

TEST(AudioMixer, ManyLoudVoicesStayWithinFullScale) {
    engine::AudioMixer mixer(44100);
    for (size_t i = 0; i < engine::AudioMixer::MaxVoices; ++i) mixer.Play(Constant(0.9f, 1000), 1.0f);
    const auto out = Mix(mixer, 1000);
    for (float s : out) {
        ASSERT_LE(std::abs(s), 1.0f);
        ASSERT_GT(s, 0.99f);  // bent toward full scale, not wrapped or zeroed
    }
}

TEST(AudioMixer, QuietSumsPassUnchanged) {
    engine::AudioMixer mixer(44100);
    mixer.Play(Constant(0.25f, 100), 1.0f);
    // 0.25 * 1.0 + 0.25 * 0.8 = 0.45, low enough that the limiting of loud sums must leave it
    // alone.
    mixer.Play(Constant(0.25f, 100), 0.8f);
    EXPECT_NEAR(Mix(mixer, 10)[5], 0.45f, 1e-6f);
}

TEST(AudioMixer, PitchChangesSpeedAndFinishedVoicesLeave) {
    engine::AudioMixer mixer(44100);
    mixer.Play(Constant(0.5f, 100), 1.0f, 2.0f);  // an octave up: over in 50 samples
    const auto out = Mix(mixer, 100);
    // 100 samples at double speed last 50 frames: 48 is still inside, 60 is past the end.
    EXPECT_NEAR(out[48], 0.5f, 1e-6f);
    EXPECT_EQ(out[60], 0.0f);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(AudioMixer, ClipsAtAnotherRatePlayAtTheirOwnSpeed) {
    engine::AudioMixer mixer(44100);
    auto clip = std::make_shared<engine::AudioClip>();
    clip->samples.assign(22050, 0.5f);  // one second at 22.05 kHz
    clip->sampleRate = 22050;
    mixer.Play(clip, 1.0f);
    // 22050 samples at half the mixer's rate fill 44100 frames, so the two indices checked lie on
    // either side of the end.
    const auto out = Mix(mixer, 44100 + 10);
    EXPECT_NEAR(out[44000], 0.5f, 1e-6f);
    EXPECT_EQ(out[44100 + 5], 0.0f);
}

TEST(AudioMixer, LoopsGoOnAndAreNeverStolen) {
    engine::AudioMixer mixer(44100);
    // Started first, so it is the oldest voice when the later ones need room. Those are silent,
    // which leaves the loop alone to account for the output.
    const uint32_t music = mixer.Play(Constant(0.1f, 64, true), 1.0f);
    for (size_t i = 0; i < 3 * engine::AudioMixer::MaxVoices; ++i) mixer.Play(Constant(0.0f, 10000), 1.0f);
    EXPECT_EQ(mixer.VoiceCount(), engine::AudioMixer::MaxVoices);
    const auto out = Mix(mixer, 1000);
    EXPECT_NEAR(out[999], 0.1f, 1e-6f);
    mixer.Stop(music);
    EXPECT_EQ(Mix(mixer, 10)[5], 0.0f);
}

TEST(AudioMixer, MutingFadesToSilenceWithoutAStep) {
    engine::AudioMixer mixer(44100);
    // A one-sample loop is a flat 0.5, so any change between neighbouring samples comes from the
    // mute. Cutting it at once would be a step of 0.5.
    mixer.Play(Constant(0.5f, 1, true), 1.0f);
    Mix(mixer, 100);
    mixer.SetMuted(true);
    const auto out = Mix(mixer, 1000);
    float biggestStep = 0.0f;
    for (size_t i = 1; i < out.size(); ++i)
        biggestStep = std::max(biggestStep, std::abs(out[i] - out[i - 1]));
    EXPECT_LT(biggestStep, 0.01f);
    EXPECT_EQ(out.back(), 0.0f);
    mixer.SetMuted(false);
    EXPECT_NEAR(Mix(mixer, 1000).back(), 0.5f, 1e-6f);
}

TEST(AudioMixer, PausedVoicesHoldTheirPlace) {
    engine::AudioMixer mixer(44100);
    auto ramp = std::make_shared<engine::AudioClip>();
    // Sample i is worth i / 200, so an output value tells the position it was read from.
    for (int i = 0; i < 100; ++i) ramp->samples.push_back(i / 200.0f);
    mixer.Play(ramp, 1.0f);
    EXPECT_NEAR(Mix(mixer, 10)[9], 9 / 200.0f, 1e-6f);
    mixer.SetPaused(true);
    // Ten times the clip's length: a voice that kept moving while paused would be finished by now.
    for (float s : Mix(mixer, 1000)) ASSERT_EQ(s, 0.0f);
    mixer.SetPaused(false);
    EXPECT_NEAR(Mix(mixer, 1)[0], 10 / 200.0f, 1e-6f);  // on from where it stopped
}
