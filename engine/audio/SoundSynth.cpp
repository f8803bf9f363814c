/*
 * Adds a recipe's layers one after another into a single buffer, then scales the sum so that its
 * loudest sample reaches the recipe's peak. Each layer runs an oscillator through an optional
 * low-pass filter, an envelope and a gain. Noise state, phase and filter memory belong to one
 * layer of one call, so layers do not disturb each other.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/Assert.h"

namespace engine {
namespace {
constexpr double TwoPi = 2.0 * std::numbers::pi;

// The result is never 0: NextNoise's shifts and xors would keep a zero state at zero, and the
// noise would be a constant -1.
uint32_t Seed(const std::string& name, size_t layer) {
    uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    hash = (hash ^ static_cast<uint32_t>(layer + 1)) * 16777619u;
    return hash ? hash : 1u;
}

// Advances the caller's state, which must not be 0, and maps its 32 bits onto -1 to 1.
float NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

float Oscillator(Waveform wave, double phase, uint32_t& noise) {
    // Only the fraction of the phase counts: 2.25 becomes 0.25, where the sine is at 1, the
    // triangle at 0 and the saw at -0.5.
    double cycle = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(TwoPi * cycle));
        case Waveform::Triangle:
            return static_cast<float>(cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle);
        case Waveform::Square:
            return cycle < 0.5 ? 1.0f : -1.0f;
        case Waveform::Saw:
            return static_cast<float>(2.0 * cycle - 1.0);
        case Waveform::Noise:
            return NextNoise(noise);
    }
    return 0.0f;
}

// Each stage subtracts its length from t before the next one looks at it. With attack 0.1, hold
// 0.2 and release 0.4, t = 0.5 is halfway through the release, so left is 0.5 and the level 0.25.
// An attack or release of 0 returns before its division.
float Envelope(const SoundLayer& layer, double t) {
    if (t < 0.0) return 0.0f;
    if (t < layer.attack) return static_cast<float>(t / layer.attack);
    t -= layer.attack;
    if (t < layer.hold) return 1.0f;
    t -= layer.hold;
    if (t >= layer.release) return 0.0f;
    double left = 1.0 - t / layer.release;
    return static_cast<float>(left * left);
}

// Even in pitch: halfway through the sweep the frequency is the geometric mean of its ends.
double SweepAt(float from, float to, double fraction) {
    // The power needs two positive ends; otherwise the value stays at from. From 220 to 880, a
    // fraction of 0.5 gives 440.
    if (from <= 0.0f || to <= 0.0f || from == to) return from;
    return from * std::pow(static_cast<double>(to) / from, fraction);
}

void AddLayer(const SoundRecipe& recipe, size_t index, int sampleRate, std::vector<float>& out) {
    const SoundLayer& layer = recipe.layers[index];
    const double length = layer.Length();
    const size_t first = static_cast<size_t>(std::lround(layer.start * sampleRate));
    const size_t count = static_cast<size_t>(std::ceil(length * sampleRate));
    uint32_t noise = Seed(recipe.name, index);
    double phase = 0.0;
    float filtered = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double fraction = length > 0.0 ? t / length : 0.0;
        double hz = SweepAt(layer.fromHz, layer.toHz, fraction);
        if (layer.vibratoHz > 0.0f)
            hz *= std::exp2(layer.vibratoSemitones / 12.0 * std::sin(TwoPi * layer.vibratoHz * t));
        float sample = Oscillator(layer.wave, phase, noise);
        // The phase is summed step by step, not computed as hz * t, so a changing frequency bends
        // the wave without making it jump.
        phase += hz / sampleRate;
        if (layer.lowpassHz > 0.0f) {
            const float toHz = layer.lowpassToHz > 0.0f ? layer.lowpassToHz : layer.lowpassHz;
            const double cutoff = SweepAt(layer.lowpassHz, toHz, fraction);
            // The share of the gap to the new sample that the filter closes per step; a higher
            // cutoff brings it nearer to 1.
            const float a = static_cast<float>(1.0 - std::exp(-TwoPi * cutoff / sampleRate));
            filtered += a * (sample - filtered);
            sample = filtered;
        }
        const float value = sample * Envelope(layer, t) * layer.gain;
        size_t at = first + i;
        // In a loop, what runs past the end is added at the start, so a release carries on over
        // the seam: in 1000 samples, index 1010 lands on 10. Without a loop it is dropped.
        if (recipe.loop) at %= out.size();
        if (at < out.size()) out[at] += value;
    }
}

// A loop has at least one sample because AddLayer takes the remainder by the buffer's size.
size_t ClipLength(const SoundRecipe& recipe, int sampleRate) {
    if (recipe.loop)
        return std::max<size_t>(1, static_cast<size_t>(std::lround(recipe.loopLength * sampleRate)));
    return static_cast<size_t>(std::ceil(recipe.Seconds() * sampleRate));
}
}  // namespace

AudioClip SoundSynth::Render(const SoundRecipe& recipe, int sampleRate) {
    FERRIS_ASSERT(
        recipe.Seconds() <= SoundLimits::MaxSeconds && recipe.LayerSeconds() <= SoundLimits::MaxLayerSeconds,
        "a sound beyond SoundLimits (the recipe reader refuses them) would take unbounded time and memory");
    AudioClip clip;
    clip.sampleRate = sampleRate;
    clip.loop = recipe.loop;
    clip.samples.assign(ClipLength(recipe, sampleRate), 0.0f);
    if (clip.samples.empty()) return clip;
    for (size_t i = 0; i < recipe.layers.size(); ++i) AddLayer(recipe, i, sampleRate, clip.samples);
    float loudest = 0.0f;
    for (float s : clip.samples) loudest = std::max(loudest, std::abs(s));
    // Silence has nothing to scale and would divide by zero. Otherwise quiet sums are raised as
    // well as loud ones lowered: a loudest sample of 2 and a peak of 0.6 give a scale of 0.3.
    if (loudest > 0.0f) {
        const float scale = std::clamp(recipe.peak, 0.0f, 1.0f) / loudest;
        for (float& s : clip.samples) s *= scale;
    }
    return clip;
}

}  // namespace engine
