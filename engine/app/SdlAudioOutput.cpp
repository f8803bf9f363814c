#include "engine/app/SdlAudioOutput.h"

#include <SDL.h>

#include "engine/app/PageAudio.h"
#include "engine/audio/AudioMixer.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {
namespace {
void FillFromMixer(void* mixer, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream),
                                         static_cast<size_t>(bytes) / sizeof(float));
}

// ALSA's library prints its own complaints to stderr when a machine has no sound card, a few lines
// per attempt. The game prints nothing while it runs, so stderr is parked on /dev/null while SDL
// looks for a device; the one thread of the game writes nothing else meanwhile.
class QuietStderr {
public:
    QuietStderr() {
#ifndef __EMSCRIPTEN__
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        _saved = dup(STDERR_FILENO);
        if (_saved >= 0) dup2(null, STDERR_FILENO);
        close(null);
#endif
    }
    ~QuietStderr() {
#ifndef __EMSCRIPTEN__
        if (_saved < 0) return;
        dup2(_saved, STDERR_FILENO);
        close(_saved);
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    [[maybe_unused]] int _saved = -1;
};
}  // namespace

bool SdlAudioOutput::Start(AudioMixer& mixer) {
    if (_device) return true;
    if (!PageAudioReady()) return false;
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    _subsystemStarted = true;
    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;  // about 23 ms: short enough for a tap, long enough not to starve
    want.callback = FillFromMixer;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!_device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioOutput::Stop() {
    if (_device) SDL_CloseAudioDevice(_device);
    _device = 0;
    if (_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystemStarted = false;
}

void SdlAudioOutput::Lock() {
    if (_device) SDL_LockAudioDevice(_device);
}

void SdlAudioOutput::Unlock() {
    if (_device) SDL_UnlockAudioDevice(_device);
}

}  // namespace engine
