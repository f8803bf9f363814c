#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Mixes playing clips into mono output at one sample rate. It knows no device: the audio thread's
// callback asks it for samples, tests ask it directly. The caller serialises calls (the device's
// lock); nothing here blocks. Output never leaves [-1, 1]: sums beyond the knee are bent
// smoothly toward full scale instead of clipped.
class AudioMixer {
public:
    static constexpr size_t MaxVoices = 24;  // one more steals the oldest effect; loops are never stolen

    explicit AudioMixer(int sampleRate) : _sampleRate(sampleRate) {}

    // pitch 1 plays the clip as written, 2 an octave up (and twice as fast). Returns a voice id.
    uint32_t Play(std::shared_ptr<const AudioClip> clip, float gain, float pitch = 1.0f);
    void Stop(uint32_t voice);
    void StopAll() { _voices.clear(); }
    // Muting fades out over a few milliseconds; the voices keep playing, unheard.
    // With nothing playing the switch is immediate, so a game muted at launch never sounds.
    void SetMuted(bool muted) {
        _muted = muted;
        if (_voices.empty()) _level = muted ? 0.0f : 1.0f;
    }
    bool Muted() const { return _muted; }
    void SetMasterGain(float gain) { _masterGain = gain; }
    // While paused the output is silent and every voice holds its place, the music included.
    void SetPaused(bool paused) { _paused = paused; }
    bool Paused() const { return _paused; }

    void Mix(float* out, size_t frames);
    size_t VoiceCount() const { return _voices.size(); }
    int SampleRate() const { return _sampleRate; }

private:
    struct Voice {
        uint32_t id;
        std::shared_ptr<const AudioClip> clip;
        double position;  // in the clip's samples
        double step;  // clip samples per output sample
        float gain;
    };

    int _sampleRate;
    std::vector<Voice> _voices;
    uint32_t _nextId = 1;
    bool _muted = false;
    bool _paused = false;
    float _masterGain = 1.0f;
    float _level = 1.0f;  // follows the mute switch without a click
};

}  // namespace engine
