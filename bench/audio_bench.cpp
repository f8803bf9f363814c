// The cost of sound: synthesising the shipped recipes at start-up, and one device buffer mixed
// from a full set of voices (the audio thread's work every 23 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundRecipeReader.h"
#include "engine/audio/SoundSynth.h"

namespace {

void SynthesiseShippedRecipes(benchmark::State& state) {
    const auto recipes = engine::SoundRecipeReader::ReadFile(FERRIS_ASSET_DIR "/Audio/Sounds.sounds.json");
    // Runs on over all iterations instead of restarting, so the total goes to SetItemsProcessed
    // without being multiplied by the iteration count.
    size_t samples = 0;
    for (auto _ : state) {
        for (const engine::SoundRecipe& recipe : recipes)
            samples += engine::SoundSynth::Render(recipe).samples.size();
        benchmark::DoNotOptimize(samples);
    }
    state.SetItemsProcessed(static_cast<int64_t>(samples));
}
BENCHMARK(SynthesiseShippedRecipes)->Unit(benchmark::kMillisecond);

void MixOneDeviceBuffer(benchmark::State& state) {
    const auto recipes = engine::SoundRecipeReader::ReadFile(FERRIS_ASSET_DIR "/Audio/Sounds.sounds.json");
    // Rendered once ahead of the loop, which keeps synthesis out of the mixing time.
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (const engine::SoundRecipe& recipe : recipes)
        clips.push_back(std::make_shared<const engine::AudioClip>(engine::SoundSynth::Render(recipe)));
    engine::AudioMixer mixer(engine::SoundSynth::DefaultSampleRate);
    std::vector<float> buffer(1024);
    for (auto _ : state) {
        // Voices are restarted with the clock stopped, so each timed Mix begins with the same set
        // and none has played on from the pass before.
        state.PauseTiming();
        mixer.StopAll();
        // Clips repeat when there are more voices than recipes. The last argument differs per
        // voice: 1.00 for the first, 1.23 for the twenty-fourth.
        for (int64_t i = 0; i < state.range(0); ++i)
            mixer.Play(clips[static_cast<size_t>(i) % clips.size()], 0.5f,
                       1.0f + 0.01f * static_cast<float>(i));
        state.ResumeTiming();
        mixer.Mix(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
    }
    // An item is one float of the buffer, 1024 per pass.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(MixOneDeviceBuffer)->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
