#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/Waveform.h"

namespace engine {

// One voice of a sound: an oscillator swept from one frequency to another, shaped by an envelope
// (a linear attack, a hold at full level, a release that falls off as a square), optionally through
// a low-pass filter whose cut-off sweeps too. Times in seconds, frequencies in Hz.
struct SoundLayer {
    Waveform wave = Waveform::Sine;
    float fromHz = 440.0f;
    float toHz = 440.0f;  // the sweep is even in pitch (exponential in Hz) over the layer's length
    float start = 0.0f;  // from the sound's beginning
    float attack = 0.005f;
    float hold = 0.05f;
    float release = 0.1f;
    float gain = 1.0f;
    float lowpassHz = 0.0f;  // 0: no filter
    float lowpassToHz = 0.0f;  // 0: the cut-off stays at lowpassHz
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;

    float Length() const { return attack + hold + release; }
};

// A sound as a designer writes it: layers mixed together, then scaled so the loudest sample
// reaches `peak`. A loop has a fixed length and whatever rings past its end wraps round to its
// beginning, so the seam does not click.
struct SoundRecipe {
    std::string name;
    std::vector<SoundLayer> layers;
    float peak = 0.8f;  // 0..1 of full scale
    bool loop = false;
    float loopLength = 0.0f;  // seconds; loops only

    // The clip's length in seconds: a loop's length, else where its latest layer ends.
    double Seconds() const;
    // The seconds of all its layers added up: what synthesising it costs.
    double LayerSeconds() const;
};

// Far beyond any sound a designer makes (the shipped ones are a few seconds, the music an eight-second
// loop), and small enough that the game's start and its memory stay bounded whatever a file says.
struct SoundLimits {
    static constexpr double MaxSeconds = 120.0;  // one sound's length
    static constexpr double MaxFileSeconds = 300.0;  // every sound of a file together
    static constexpr double MaxLayerSeconds = 300.0;  // one sound's layers together
    static constexpr double MaxFileLayerSeconds = 600.0;
    static constexpr size_t MaxLayers = 1000;  // of one sound, each note of a sequence counted
    static constexpr size_t MaxFileLayers = 4000;
};

}  // namespace engine
