#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

// Asks for the phone upright while it is held sideways: the card shows while the screen is wider than
// tall and less than `_maxHeightPoints` high (a phone on its side, not a desktop window or a tablet),
// and hides again when the phone turns back. The game plays on under it.
class TurnPhoneCard : public engine::Component {
public:
    bool IsShown() const;
    // The screen as it is now calls for the card.
    bool Wanted() const;

    void Start() override { Follow(); }
    void Update() override { Follow(); }
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    void Follow();

    engine::Ref<engine::SceneObject> _card;
    float _maxHeightPoints = 500.0f;  // a phone's sideways height in points is 320 to 440
};
