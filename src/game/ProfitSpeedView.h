/*
 * A display that keeps no rate of its own: whoever knows the figure pushes it in through SetSpeed.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Shows the income per second, e.g. "$12.5/sec".
class ProfitSpeedView : public engine::Component {
public:
    void SetSpeed(float speed);

    engine::Text* SpeedText() const { return _speedText.Get(); }
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Text> _speedText;
};
