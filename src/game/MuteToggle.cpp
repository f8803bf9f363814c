/*
 * Keeps one flag in step across the stored preference, the audio system and two icons. Awake loads
 * it; afterwards a click or the key goes through Toggle to SetMuted, which updates all of them.
 */
#include "game/MuteToggle.h"

#include "engine/app/PlayerPrefs.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

void MuteToggle::Awake() {
    _muted = engine::PlayerPrefs::Shared().GetInt(PrefsKey, 0, 0, 1) != 0;
    // The audio system is optional; without one the flag and the icons still change.
    if (engine::AudioSystem* audio = engine::AudioSystem::Of(Object().GetScene())) audio->SetMuted(_muted);
    Show();
}

void MuteToggle::Start() {
    // The button is optional, as the key in Update toggles without it.
    if (engine::Button* button = _button.Get())
        _bag.Add(button->OnClickAsObservable().Subscribe([this](engine::Unit) { Toggle(); }));
}

void MuteToggle::Update() {
    if (GetWorld().GetInput().KeyPressedThisFrame(engine::Key::M)) Toggle();
}

// A store that cannot be written keeps the choice for this launch; the game goes on either way.
void MuteToggle::SetMuted(bool muted) {
    _muted = muted;
    engine::PlayerPrefs::Shared().SetInt(PrefsKey, muted ? 1 : 0);
    if (engine::AudioSystem* audio = engine::AudioSystem::Of(Object().GetScene())) audio->SetMuted(muted);
    Show();
}

void MuteToggle::Show() {
    // With both icons set, exactly one is switched on, as they take opposite values.
    if (engine::SceneObject* on = _soundOnIcon.Get()) on->SetActive(!_muted);
    if (engine::SceneObject* off = _soundOffIcon.Get()) off->SetActive(_muted);
}

void MuteToggle::Reflect(engine::FieldVisitor& v) {
    v.Reference("_button", _button);
    v.Reference("_soundOnIcon", _soundOnIcon);
    v.Reference("_soundOffIcon", _soundOffIcon);
}
