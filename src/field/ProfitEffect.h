#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class Text;
}  // namespace engine

// One floating money text: it pops up where a world point is seen on screen, drifts by
// effectMoveVector and fades out, then deactivates its object. Lives on the root of the profit
// text template, under the canvas it is drawn on.
class ProfitEffect : public engine::Component {
public:
    float effectDuration = 1.0f;  // seconds for the whole animation
    glm::vec2 effectMoveVector{0.0f, 120.0f};  // canvas units

    // Shows text at the screen point of the world position and starts the animation over.
    void EmitAt(glm::vec3 position, const std::string& text);

    // Completes the running animation at once: the text fades out and its object is deactivated.
    void Finish();

    engine::Text* Label() const { return _text.Get(); }
    // Canvas point where the running animation started.
    glm::vec2 StartPoint() const { return _start; }
    engine::Canvas* GetCanvas() const { return _canvas.Get(); }
    engine::Camera* CanvasRenderCamera() const { return _canvasRenderCamera.Get(); }
    bool IsAnimating() const { return _tween.IsActive(); }

    // Throws std::out_of_range when the canvas has a render mode outside the three known ones.
    void OnEnable() override;
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    void StartAnimation(glm::vec2 canvasPoint);

    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::RectTransform> _canvasRectTransform;
    engine::Ref<engine::Camera> _canvasRenderCamera;  // none for an overlay canvas
    engine::Ref<engine::Camera> _camera;  // the one looking at the world the point is in
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::TweenHandle _tween;
    glm::vec2 _start{0.0f};
};
