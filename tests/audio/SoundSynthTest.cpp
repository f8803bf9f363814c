/*
 * Renders small recipes with SoundSynth and measures the samples, by peak level, zero crossings,
 * length or plain equality. Recipe and Layer build inputs with known timings, so lengths and
 * levels can be worked out in advance. The last test puts the shipped recipes through the same
 * renderer and holds them to limits on level and length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundRecipeReader.h"
#include "engine/audio/SoundSynth.h"

using engine::SoundLayer;
using engine::SoundRecipe;
using engine::Waveform;

namespace {
// The default peak of 0.8 is also the full level the envelope test expects.
SoundRecipe Recipe(std::vector<SoundLayer> layers, float peak = 0.8f) {
    SoundRecipe recipe;
    recipe.name = "test";
    recipe.layers = std::move(layers);
    recipe.peak = peak;
    return recipe;
}

// Both ends of the pitch are 440 Hz, so the tone is steady until a test sets them apart.
SoundLayer Layer(Waveform wave, float start, float attack, float hold, float release, float gain = 1.0f) {
    SoundLayer layer;
    layer.wave = wave;
    layer.fromHz = layer.toHz = 440.0f;
    layer.start = start;
    layer.attack = attack;
    layer.hold = hold;
    layer.release = release;
    layer.gain = gain;
    return layer;
}

float Peak(const engine::AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// Zero crossings per second of a steady tone: twice its frequency.
float MeasuredHz(const std::vector<float>& samples, size_t from, size_t to, int sampleRate) {
    int crossings = 0;
    // A sample of exactly 0 counts as positive, so touching zero from above is no crossing.
    for (size_t i = from + 1; i < to; ++i) crossings += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f);
    // At a rate of 44100, 80 crossings in 4410 samples give 80 * 0.5 * 44100 / 4410 = 400 Hz. One
    // crossing more or less shifts that by 5 Hz, so short windows need wide tolerances.
    return crossings * 0.5f * sampleRate / static_cast<float>(to - from);
}
}  // namespace

TEST(SoundSynth, TheSameRecipeGivesTheSameSamplesNoiseIncluded) {
    SoundRecipe recipe =
        Recipe({Layer(Waveform::Noise, 0, 0.01f, 0.1f, 0.1f), Layer(Waveform::Square, 0.05f, 0, 0.1f, 0)});
    const engine::AudioClip first = engine::SoundSynth::Render(recipe);
    const engine::AudioClip second = engine::SoundSynth::Render(recipe);
    EXPECT_EQ(first.samples, second.samples);
    // Another name seeds the noise differently: two sounds of one recipe are not one sound twice.
    recipe.name = "other";
    EXPECT_NE(engine::SoundSynth::Render(recipe).samples, first.samples);
}

// The layers end at 0.21 s and at 0.3 + 0.01 + 0.04 + 0.15 = 0.5 s. The later end counts, give or
// take one sample of rounding.
TEST(SoundSynth, LengthIsTheLatestLayerEnd) {
    const engine::AudioClip clip =
        engine::SoundSynth::Render(Recipe({Layer(Waveform::Sine, 0, 0.01f, 0.1f, 0.1f),
                                           Layer(Waveform::Sine, 0.3f, 0.01f, 0.04f, 0.15f)}),
                                   48000);
    EXPECT_EQ(clip.sampleRate, 48000);
    EXPECT_NEAR(clip.Seconds(), 0.5, 1.0 / 48000 + 1e-9);
    EXPECT_FALSE(clip.loop);
}

TEST(SoundSynth, LoudLayersAreScaledToThePeakAndNeverClip) {
    // Eight full-gain squares in phase would sum to 8.
    std::vector<SoundLayer> layers(8, Layer(Waveform::Square, 0, 0.001f, 0.2f, 0.05f, 1.0f));
    // The sum is brought to the requested peak whatever the number of layers: for 0.8, each of the
    // eight contributes 0.1.
    for (float peak : {0.3f, 0.8f, 1.0f}) {
        const engine::AudioClip clip = engine::SoundSynth::Render(Recipe(layers, peak));
        EXPECT_NEAR(Peak(clip), peak, 1e-5f);
    }
}

// With 0.01 s of attack and 0.05 s of hold, the middle of the hold is at 0.01 + 0.025 = 0.035 s,
// the moment sampled last.
TEST(SoundSynth, EnvelopeStartsAndEndsSilent) {
    const engine::AudioClip clip =
        engine::SoundSynth::Render(Recipe({Layer(Waveform::Square, 0, 0.01f, 0.05f, 0.1f)}));
    EXPECT_EQ(clip.samples.front(), 0.0f);
    EXPECT_LT(std::abs(clip.samples.back()), 1e-3f);
    // Halfway through the hold the square stands at full level.
    EXPECT_NEAR(std::abs(clip.samples[static_cast<size_t>(0.035 * clip.sampleRate)]), 0.8f, 1e-4f);
}

TEST(SoundSynth, SweepsEvenlyInPitch) {
    // No attack or release, so the sweep fills exactly one second and the time in seconds is also
    // the fraction swept.
    SoundLayer sweep = Layer(Waveform::Sine, 0, 0, 1.0f, 0);
    sweep.fromHz = 200.0f;
    sweep.toHz = 800.0f;
    const engine::AudioClip clip = engine::SoundSynth::Render(Recipe({sweep}));
    const int rate = clip.sampleRate;
    // The pitch at time t is 200 * 4^t. This window covers the first 0.05 s, so its middle, t =
    // 0.025, stands for it: about 207 Hz.
    EXPECT_NEAR(MeasuredHz(clip.samples, 0, rate / 20, rate), 200.0f * std::pow(4.0f, 0.025f), 25.0f);
    // Halfway in pitch: 400 Hz, the geometric mean, not the 500 Hz of a linear sweep.
    EXPECT_NEAR(MeasuredHz(clip.samples, rate * 45 / 100, rate * 55 / 100, rate), 400.0f, 15.0f);
}

TEST(SoundSynth, LoopHasItsLengthAndTailsWrapToTheStart) {
    // Ends at 0.9 + 0.01 + 0.05 + 0.3 = 1.26 s, so 0.26 s must wrap round a loop of one second.
    SoundRecipe recipe = Recipe({Layer(Waveform::Sine, 0.9f, 0.01f, 0.05f, 0.3f)});
    recipe.loop = true;
    recipe.loopLength = 1.0f;
    const engine::AudioClip clip = engine::SoundSynth::Render(recipe);
    EXPECT_TRUE(clip.loop);
    EXPECT_EQ(clip.samples.size(), static_cast<size_t>(clip.sampleRate));
    // The note starting at 0.9 s rings on past the end: its tail sounds at the loop's start.
    float head = 0.0f;
    // No layer starts in this first 0.1 s, so sound here can only be the wrapped tail.
    for (size_t i = 0; i < static_cast<size_t>(0.1 * clip.sampleRate); ++i)
        head = std::max(head, std::abs(clip.samples[i]));
    EXPECT_GT(head, 0.05f);
}

TEST(SoundSynth, ShippedRecipesAreShortUnclippedAndAudible) {
    const auto recipes = engine::SoundRecipeReader::ReadFile(FERRIS_ASSET_DIR "/Audio/Sounds.sounds.json");
    // An empty list would let the loop below pass without checking a sound.
    ASSERT_FALSE(recipes.empty());
    for (const SoundRecipe& recipe : recipes) {
        SCOPED_TRACE(recipe.name);
        const engine::AudioClip clip = engine::SoundSynth::Render(recipe);
        EXPECT_LE(Peak(clip), 1.0f);
        EXPECT_GT(Peak(clip), 0.1f);
        // Loops repeat anyway, so only one-shot sounds are held to the length limit.
        if (!clip.loop) {
            EXPECT_LT(clip.Seconds(), 1.5);
        }
    }
}
