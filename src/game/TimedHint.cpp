/*
 * Shows one scene object until a deadline in game time, dimming its graphics by a share of the
 * alphas remembered in Attach. Show sets the deadline and Update, polled with the same clock,
 * fades and then hides; a second Show simply moves the deadline.
 */
#include "game/TimedHint.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

void TimedHint::Attach(engine::SceneObject* object) {
    _object = object;
    _graphics.clear();
    _restAlphas.clear();
    _until = -1.0;
    if (!object) return;
    for (engine::Graphic* graphic :
         object->GetComponentsInChildren<engine::Graphic>(/*includeInactive=*/true)) {
        _graphics.emplace_back(graphic);
        _restAlphas.push_back(graphic->Color().a);
    }
    object->SetActive(false);
}

void TimedHint::Show(double now, float seconds) {
    engine::SceneObject* object = _object.Get();
    if (!object) return;
    _until = now + seconds;
    SetFade(1.0f);
    object->SetActive(true);
}

void TimedHint::Update(double now) {
    engine::SceneObject* object = _object.Get();
    if (!object || _until < 0.0) return;
    if (now >= _until) {
        _until = -1.0;
        // Full alpha goes back before hiding, so a later Attach reads the resting values and not
        // faded ones.
        SetFade(1.0f);
        object->SetActive(false);
        return;
    }
    // 0.15 s before the deadline the share is 0.15 / 0.3 = 0.5; earlier than 0.3 s the ratio
    // passes 1 and is held there.
    SetFade(std::clamp(static_cast<float>((_until - now) / FadeSeconds), 0.0f, 1.0f));
}

void TimedHint::SetFade(float share) {
    for (size_t i = 0; i < _graphics.size(); ++i)
        if (engine::Graphic* graphic = _graphics[i].Get()) {
            glm::vec4 color = graphic->Color();
            color.a = _restAlphas[i] * share;
            graphic->SetColor(color);
        }
}
