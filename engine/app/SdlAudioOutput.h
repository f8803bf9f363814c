#pragma once

#include <cstdint>

#include "engine/audio/AudioOutput.h"

namespace engine {

// The platform's sound device through SDL2: mono float samples at the mixer's rate (SDL converts to
// what the device wants). No device, no driver or no sound server means a silent game, not an error.
class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override { Stop(); }
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool Start(AudioMixer& mixer) override;
    void Stop() override;
    void Lock() override;
    void Unlock() override;

private:
    uint32_t _device = 0;
    bool _subsystemStarted = false;
};

}  // namespace engine
