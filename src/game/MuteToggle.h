#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionBag.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

// The sound switch: the key M or the HUD's small speaker button. The choice is kept in the player's
// store, so a muted game stays muted at the next launch; the icon shows the state.
class MuteToggle : public engine::Component {
public:
    static constexpr const char* PrefsKey = "SoundMuted";

    bool Muted() const { return _muted; }
    void SetMuted(bool muted);
    void Toggle() { SetMuted(!_muted); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { _bag.Dispose(); }
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    void Show();

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::SceneObject> _soundOnIcon;
    engine::Ref<engine::SceneObject> _soundOffIcon;
    bool _muted = false;
    engine::SubscriptionBag _bag;
};
