#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace engine {

// Renders recipes into clips. The same recipe always gives the same samples: noise comes from a
// source seeded by the recipe's name and the layer's place in it.
class SoundSynth {
public:
    static constexpr int DefaultSampleRate = 44100;

    static AudioClip Render(const SoundRecipe& recipe, int sampleRate = DefaultSampleRate);
};

}  // namespace engine
