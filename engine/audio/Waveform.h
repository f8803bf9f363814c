#pragma once

namespace engine {

// The shape of one oscillator's cycle. Noise ignores the frequency and draws from a seeded source.
enum class Waveform { Sine, Triangle, Square, Saw, Noise };

}  // namespace engine
