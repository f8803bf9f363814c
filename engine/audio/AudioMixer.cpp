/*
 * Sums the playing clips into one mono buffer. Play turns a clip into a voice with its own read
 * position and step, Mix moves the voices along and drops finished one-shots, and Stop removes a
 * voice by the id Play gave. The sum then passes the mute fade, the master gain and the limiter,
 * in that order.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float Knee = 0.8f;

// Identity up to the knee, then an exponential approach to 1 with a matching slope.
float SoftLimit(float x) {
    const float magnitude = std::abs(x);
    if (magnitude <= Knee) return x;
    const float room = 1.0f - Knee;
    // For x = 1 this gives 0.8 + 0.2 * (1 - e^-1), about 0.93.
    const float bent = Knee + room * (1.0f - std::exp(-(magnitude - Knee) / room));
    return std::copysign(bent, x);
}

float SampleAt(const AudioClip& clip, double position) {
    const size_t size = clip.samples.size();
    const size_t index = static_cast<size_t>(position);
    const float fraction = static_cast<float>(position - static_cast<double>(index));
    const float a = clip.samples[index % size];
    const size_t next = index + 1;
    // Past the last sample a loop blends into its first one, a one-shot into silence.
    const float b = next < size ? clip.samples[next] : (clip.loop ? clip.samples[0] : 0.0f);
    return a + (b - a) * fraction;
}
}  // namespace

uint32_t AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float gain, float pitch) {
    // Id 0 means nothing was started. An empty clip would make SampleAt divide by zero, and a
    // voice with no forward step would not end.
    if (!clip || clip->samples.empty() || pitch <= 0.0f) return 0;
    if (_voices.size() >= MaxVoices) {
        // Voices are kept in the order they were started, so the first one-shot found is the
        // oldest.
        auto oldest =
            std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.clip->loop; });
        if (oldest == _voices.end()) return 0;
        _voices.erase(oldest);
    }
    // A 22050 Hz clip at pitch 1 in a 44100 Hz mixer advances 0.5 samples per output sample.
    const double step = pitch * static_cast<double>(clip->sampleRate) / _sampleRate;
    _voices.push_back({_nextId, std::move(clip), 0.0, step, gain});
    return _nextId++;
}

void AudioMixer::Stop(uint32_t voice) {
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::Mix(float* out, size_t frames) {
    std::fill(out, out + frames, 0.0f);
    if (_paused) return;
    for (Voice& voice : _voices) {
        const AudioClip& clip = *voice.clip;
        const double size = static_cast<double>(clip.samples.size());
        for (size_t i = 0; i < frames; ++i) {
            if (voice.position >= size) {
                if (!clip.loop) break;
                // The remainder keeps the fractional overshoot, so the loop stays in time across
                // the seam.
                voice.position = std::fmod(voice.position, size);
            }
            out[i] += SampleAt(clip, voice.position) * voice.gain;
            voice.position += voice.step;
        }
    }
    std::erase_if(_voices, [](const Voice& v) {
        return !v.clip->loop && v.position >= static_cast<double>(v.clip->samples.size());
    });
    // About 5 ms from full to silent at 44.1 kHz.
    const float target = _muted ? 0.0f : 1.0f;
    const float slew = 1.0f / (0.005f * static_cast<float>(_sampleRate));
    for (size_t i = 0; i < frames; ++i) {
        _level += std::clamp(target - _level, -slew, slew);
        out[i] = SoftLimit(out[i] * _level * _masterGain);
    }
}

}  // namespace engine
