/*
 * Fills the wheel at start and turns it in each fixed step, adding to `_angle` and passing on the
 * total.
 */
#include "wheel/WheelPreviewDriver.h"

#include <cmath>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

void WheelPreviewDriver::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_container", _container, {.required = true});
    visitor.Field("_gondolaCount", _gondolaCount, {.min = 0, .unit = "gondolas"});
}

void WheelPreviewDriver::Start() {
    _container->MoveRotation(static_cast<float>(_angle), false);
    // Stops at whichever comes first, the asked count or the wheel's capacity.
    for (int i = 0; i < _gondolaCount && _container->GondolasCount() < _container->MaxGondolaCount(); ++i)
        _container->AddGondola(false);
}

void WheelPreviewDriver::FixedUpdate() {
    _angle = std::fmod(_angle + _container->RotationSpeed() * GetWorld().GetTime().DeltaTime(), 360.0);
    // fmod keeps the sign, so turning backwards can leave -10, which becomes 350.
    if (_angle < 0.0) _angle += 360.0;
    _container->MoveRotation(static_cast<float>(_angle), true);
}
