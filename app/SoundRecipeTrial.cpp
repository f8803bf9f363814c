/*
 * Takes a recipes document through parsing, rendering, WAV encoding and mixing. A LoadError from
 * parsing ends the run as an error; trouble found later is recorded as a fault. Rendered clips are
 * checked one by one and collected, and MixAll then plays the collected clips together.
 */
#include "SoundRecipeTrial.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/LoadError.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundRecipeReader.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavFile.h"

namespace {
// The finite test is needed beside the limit: a NaN compares false with 1.0, so the second test
// alone would let it through. Exactly 1.0 or -1.0 passes, and so does an empty buffer.
bool WithinFullScale(const float* samples, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(samples[i]) || std::abs(samples[i]) > 1.0f) return false;
    return true;
}

// Every sound at once, an octave down, as written and an octave up, for a quarter of a second.
std::string MixAll(const std::vector<std::shared_ptr<const engine::AudioClip>>& clips) {
    engine::AudioMixer mixer(engine::SoundSynth::DefaultSampleRate);
    for (const auto& clip : clips)
        for (float pitch : {0.5f, 1.0f, 2.0f}) mixer.Play(clip, 1.0f, pitch);
    std::vector<float> buffer(1024);
    for (int block = 0; block < 11; ++block) {
        mixer.Mix(buffer.data(), buffer.size());
        // Checked block by block, because the next pass reuses the buffer.
        if (!WithinFullScale(buffer.data(), buffer.size())) return "the mix left full scale";
    }
    return "";
}
}  // namespace

SoundRecipeTrial::Outcome SoundRecipeTrial::Run(const nlohmann::json& document) {
    Outcome outcome;
    std::vector<engine::SoundRecipe> recipes;
    try {
        recipes = engine::SoundRecipeReader::Parse(document, "trial.sounds.json");
    } catch (const engine::LoadError& error) {
        outcome.error = error.what();
        return outcome;
    }
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (const engine::SoundRecipe& recipe : recipes) {
        auto clip = std::make_shared<const engine::AudioClip>(engine::SoundSynth::Render(recipe));
        if (!WithinFullScale(clip->samples.data(), clip->samples.size()))
            outcome.fault = "sound '" + recipe.name + "' has a sample beyond full scale";
        // A 44-byte header and two bytes per 16-bit sample: 100 samples must give 244 bytes.
        if (engine::EncodeWav(*clip).size() != 44 + 2 * clip->samples.size())
            outcome.fault = "sound '" + recipe.name + "' does not fit its WAV";
        clips.push_back(std::move(clip));
        ++outcome.sounds;
    }
    // Skipped after a faulty clip, so that clip's message is kept.
    if (outcome.fault.empty()) outcome.fault = MixAll(clips);
    return outcome;
}
