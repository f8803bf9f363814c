/*
 * Places a text over a world point and animates it with one tween sequence. OnEnable caches the
 * cameras and canvas, EmitAt uses them to turn world position into screen point and then canvas
 * point, and StartAnimation builds the sequence from there. Its completion deactivates the object,
 * and the stored handle lets a later EmitAt or Finish end it early.
 */
#include "field/ProfitEffect.h"

#include <optional>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

void ProfitEffect::OnEnable() {
    _camera = engine::Camera::Main(Object().GetScene());
    _rectTransform = Object().GetComponent<engine::RectTransform>();
    _canvas = Object().GetComponentInParent<engine::Canvas>();
    if (!_canvas) return;
    // Overlay: none; camera mode: the canvas's camera; world space: the main camera.
    _canvasRenderCamera = _canvas->RenderCamera();
    _canvasRectTransform = &_canvas->GetRectTransform();
}

void ProfitEffect::EmitAt(glm::vec3 position, const std::string& text) {
    if (_text) _text->SetText(text);
    // Fallback when there is no camera or canvas, or the conversion fails: the text starts where
    // it stands now. The conversion runs before SetActive below, so it relies on references from
    // an earlier OnEnable.
    glm::vec2 canvasPoint(GetTransform().LocalPosition());
    if (_camera && _canvasRectTransform) {
        glm::vec2 screenPoint = _camera->WorldToScreenPoint(position).position;
        std::optional<glm::vec2> local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *_canvasRectTransform, screenPoint, _canvasRenderCamera.Get());
        if (local) canvasPoint = *local;
    }
    Object().SetActive(true);
    // Killed without completing, since completion would deactivate the object just switched on.
    _tween.Kill(false);
    StartAnimation(canvasPoint);
}

void ProfitEffect::Finish() {
    _tween.Kill(true);
}

void ProfitEffect::StartAnimation(glm::vec2 canvasPoint) {
    _start = canvasPoint;
    engine::Transform& transform = _rectTransform ? _rectTransform->GetTransform() : GetTransform();
    // With the default 1 s the text grows until 0.33 s, stays full until 0.67 s and fades until 1
    // s, while the move spans the whole second.
    const float third = effectDuration / 3.0f;
    glm::vec3 from(canvasPoint, 0.0f);
    glm::vec3 to(canvasPoint + effectMoveVector, 0.0f);

    engine::TweenSequence& sequence = engine::Tweens::Sequence(Object().GetScene());
    // Every From shows its start value now, so the text never flashes at its old place or size.
    sequence.Insert(
        0.0f,
        engine::Tweens::LocalMove(transform, to, effectDuration).From(from).SetEase(engine::Ease::Linear));
    sequence.Insert(0.0f, engine::Tweens::LocalScale(transform, glm::vec3(1.0f), third)
                              .From(glm::vec3(0.0f))
                              .SetEase(engine::Ease::OutQuad));
    if (engine::Text* label = _text.Get()) {
        auto& fade = engine::Tweens::To<float>(
            Object().GetScene(), [label] { return label->Alpha(); },
            [label](float alpha) { label->SetAlpha(alpha); }, 0.0f, third);
        // The lambdas hold a plain pointer to the label, so the fade is tied to the label's
        // object.
        fade.BindTo(label->Object());
        sequence.Insert(0.0f, fade.From(1.0f).SetDelay(third * 2.0f).SetEase(engine::Ease::Linear));
    }
    // Bound to this object, so the callback never outlives it.
    sequence.BindTo(Object());
    sequence.OnComplete([this] { Object().SetActive(false); });
    _tween = sequence;
}

void ProfitEffect::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("effectDuration", effectDuration, {.min = 0.01, .unit = "s"});
    visitor.Field("effectMoveVector", effectMoveVector, {.unit = "canvas units"});
    visitor.Reference("_text", _text, {.required = true});
}
