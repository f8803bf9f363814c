/*
 * Measures a recipe in two ways: how long it plays and how much layer time must be synthesised.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>

namespace engine {

double SoundRecipe::Seconds() const {
    // Layers ringing past the end wrap round, so they add no length.
    if (loop) return loopLength;
    double end = 0.0;
    for (const SoundLayer& layer : layers)
        end = std::max(end, static_cast<double>(layer.start) + static_cast<double>(layer.Length()));
    return end;
}

double SoundRecipe::LayerSeconds() const {
    double seconds = 0.0;
    for (const SoundLayer& layer : layers) seconds += layer.Length();
    return seconds;
}

}  // namespace engine
