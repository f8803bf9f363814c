#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/InputFilter.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/Observable.h"

namespace engine {

class Scene;

struct PlayedSound {
    std::string name;
    float gain;
    float pitch;
};

// Named sounds played through an output. It starts suspended and opens its output on Resume, or
// by itself at the end of the first touch or click or at the first key (browsers let a page make
// sound only in one).
// Without an output, or when the output finds no device, it is unavailable: every call still
// works and nothing is heard or printed. One-shot sounds asked for while suspended are dropped;
// a loop asked for then starts on resume.
class AudioSystem final : public FrameSystem, public InputFilter {
public:
    enum class State { Suspended, Running, Unavailable };

    explicit AudioSystem(std::unique_ptr<AudioOutput> output, int sampleRate = 44100);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system of the scene's world, or null (no sound at all, as in most tests).
    static AudioSystem* Of(const Scene& scene);

    // Renders each recipe into a clip kept under its name; a name given again is rendered again.
    void AddSounds(const std::vector<SoundRecipe>& recipes);
    bool HasSound(const std::string& name) const { return _clips.count(name) != 0; }
    std::shared_ptr<const AudioClip> Clip(const std::string& name) const;

    void Play(const std::string& name, float gain = 1.0f, float pitch = 1.0f);
    // At most one voice per loop name; asking again for a playing loop changes nothing.
    void PlayLoop(const std::string& name, float gain = 1.0f);
    void StopLoop(const std::string& name);
    void SetMuted(bool muted);
    bool Muted() const { return _muted; }
    // For while the application is in the background: silent, and everything resumes where it was.
    void SetPaused(bool paused);
    bool Paused() const { return _mixer.Paused(); }

    void Resume();
    State GetState() const { return _state; }
    bool Filter(const InputEvent& event) override;

    // Every sound handed to the mixer, as it is handed over.
    Observable<PlayedSound> OnPlayAsObservable() const { return _played.AsObservable(); }

private:
    struct Loop {
        float gain;
        uint32_t voice;  // 0 until it plays
    };
    void StartLoop(const std::string& name, Loop& loop);

    std::unique_ptr<AudioOutput> _output;
    AudioMixer _mixer;
    State _state = State::Suspended;
    bool _muted = false;
    std::map<std::string, std::shared_ptr<const AudioClip>> _clips;
    std::map<std::string, Loop> _loops;
    EventStream<PlayedSound> _played;
};

}  // namespace engine
