#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"

// An output that plays nowhere; it counts what is asked of it. `available` false stands for a
// machine without a sound device.
struct FakeAudioOutput final : engine::AudioOutput {
    bool available = true;
    int starts = 0;
    engine::AudioMixer* mixer = nullptr;

    bool Start(engine::AudioMixer& m) override {
        ++starts;
        if (available) mixer = &m;
        return available;
    }
    void Stop() override { mixer = nullptr; }
    void Lock() override {}
    void Unlock() override {}
};
