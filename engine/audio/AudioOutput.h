#pragma once

namespace engine {

class AudioMixer;

// Where mixed samples go: a sound device on a platform, nothing in tests. Start is called at most
// once; from then until Stop the output may call the mixer from its own thread, so every other use
// of the mixer happens between Lock and Unlock.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // False when there is no device to play on; the output stays silent and says nothing.
    virtual bool Start(AudioMixer& mixer) = 0;
    virtual void Stop() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

}  // namespace engine
