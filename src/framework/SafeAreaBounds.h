#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

// Keeps a UI rectangle out of notches and rounded corners: on creation its anchors are clamped
// into the screen's safe area, once. The area's top is raised by TopAllowancePixels, so a bar
// anchored to the top may reach a little into a notch's shoulders.
class SafeAreaBounds : public engine::Component {
public:
    static constexpr float TopAllowancePixels = 50.0f;

    engine::RectTransform* Target() const { return target.Get(); }

    void Awake() override;

private:
    void ApplySafeArea();

    engine::Ref<engine::RectTransform> target;
};
