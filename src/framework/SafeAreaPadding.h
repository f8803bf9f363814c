#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "engine/core/Component.h"

// Pulls each edge of a UI rectangle that borders a notch, a rounded corner or a home bar back inside
// the safe area by `_margin` pixels. SafeAreaBounds lets the top reach 50 px into a top inset (a status
// bar's room), which on a 47 px notch leaves the money pill under the notch; this keeps it clear.
// Edges without an inset stay where the scene put them. It follows the screen every frame, so a
// resized window or a turned phone is fitted too. Meant for a rectangle whose parent fills the screen.
class SafeAreaPadding : public engine::Component {
public:
    float Margin() const { return _margin; }

    void Start() override { Apply(); }
    void Update() override { Apply(); }
    void Reflect(engine::FieldVisitor& visitor) override;

    // Fits the rectangle to the screen as it is now.
    void Apply();

private:
    float _margin = 8.0f;  // screen pixels beyond each inset
    // The offsets of the edges from the anchors as the scene gave them (canvas units), taken on the
    // first fit so later fits start from the design rather than from their own result.
    std::optional<glm::vec2> _designOffsetMin, _designOffsetMax;
};
