/*
 * Plays named clips through a mixer that the output's own thread may be reading. The state decides
 * what a call does: Resume, called directly or by Filter, moves it from Suspended to Running or
 * Unavailable, and one-shots are played only while Running. Loops are remembered in every state,
 * so Resume can start those asked for earlier. Once the output runs, changes to the mixer are made
 * under OutputLock.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Holds the output's lock for a scope: the device thread mixes in between.
class OutputLock {
public:
    // A null output makes the lock do nothing, so SetMuted and SetPaused need no separate path for
    // an output that is not running.
    explicit OutputLock(AudioOutput* output) : _output(output) {
        if (_output) _output->Lock();
    }
    ~OutputLock() {
        if (_output) _output->Unlock();
    }
    // A copy would unlock the same output a second time.
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

private:
    AudioOutput* _output;
};
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output, int sampleRate)
    : _output(std::move(output)), _mixer(sampleRate) {}

AudioSystem::~AudioSystem() {
    // The members are destroyed after this body, the mixer before the output, so the output must
    // stop calling the mixer here.
    if (_state == State::Running) _output->Stop();
}

AudioSystem* AudioSystem::Of(const Scene& scene) {
    return scene.GetWorld().FindSystem<AudioSystem>();
}

void AudioSystem::AddSounds(const std::vector<SoundRecipe>& recipes) {
    for (const SoundRecipe& recipe : recipes)
        _clips[recipe.name] =
            std::make_shared<const AudioClip>(SoundSynth::Render(recipe, _mixer.SampleRate()));
}

std::shared_ptr<const AudioClip> AudioSystem::Clip(const std::string& name) const {
    auto found = _clips.find(name);
    return found == _clips.end() ? nullptr : found->second;
}

void AudioSystem::Play(const std::string& name, float gain, float pitch) {
    if (_state != State::Running) return;
    std::shared_ptr<const AudioClip> clip = Clip(name);
    if (!clip) return;
    {
        OutputLock lock(_output.get());
        _mixer.Play(std::move(clip), gain, pitch);
    }
    // Published after the lock is released, so a subscriber may play another sound without locking
    // twice.
    _played.Publish({name, gain, pitch});
}

void AudioSystem::PlayLoop(const std::string& name, float gain) {
    // try_emplace keeps an existing entry, so a repeated request does not change the gain either.
    auto [found, added] = _loops.try_emplace(name, Loop{gain, 0});
    if (added && _state == State::Running) StartLoop(name, found->second);
}

void AudioSystem::StartLoop(const std::string& name, Loop& loop) {
    std::shared_ptr<const AudioClip> clip = Clip(name);
    if (!clip) return;
    {
        OutputLock lock(_output.get());
        loop.voice = _mixer.Play(std::move(clip), loop.gain);
    }
    _played.Publish({name, loop.gain, 1.0f});
}

void AudioSystem::StopLoop(const std::string& name) {
    auto found = _loops.find(name);
    if (found == _loops.end()) return;
    // Voice ids start at 1, so 0 means the loop has not sounded and the mixer has nothing to stop.
    if (found->second.voice) {
        OutputLock lock(_output.get());
        _mixer.Stop(found->second.voice);
    }
    _loops.erase(found);
}

void AudioSystem::SetMuted(bool muted) {
    _muted = muted;
    // Before Running no other thread uses the mixer, so no lock is taken, yet the setting is
    // stored and holds once the output starts.
    OutputLock lock(_state == State::Running ? _output.get() : nullptr);
    _mixer.SetMuted(muted);
}

void AudioSystem::SetPaused(bool paused) {
    OutputLock lock(_state == State::Running ? _output.get() : nullptr);
    _mixer.SetPaused(paused);
}

void AudioSystem::Resume() {
    if (_state != State::Suspended) return;
    if (!_output || !_output->Start(_mixer)) {
        // Nothing leaves this state, so a failed Start is not tried again.
        _state = State::Unavailable;
        return;
    }
    _state = State::Running;
    for (auto& [name, loop] : _loops) StartLoop(name, loop);
}

bool AudioSystem::Filter(const InputEvent& event) {
    // The ends of touches and clicks, and key presses: the events a browser lets a page start sound in.
    if (_state == State::Suspended &&
        (event.kind == InputEventKind::PointerUp || event.kind == InputEventKind::FingerUp ||
         event.kind == InputEventKind::KeyDown))
        Resume();
    // The result is false for every event, including the one that resumed the sound.
    return false;
}

}  // namespace engine
