#pragma once

#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// A clip as the bytes of a 16-bit mono PCM WAV file, for listening to a recipe outside the game.
std::string EncodeWav(const AudioClip& clip);

}  // namespace engine
