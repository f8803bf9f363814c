#include "wheel/WheelPreviewDriver.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"

void WheelPreviewDriver::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_container", _container, {.required = true});
    visitor.Field("_gondolaCount", _gondolaCount, {.min = 0, .unit = "gondolas"});
}

void WheelPreviewDriver::Start() {
    _container->MoveRotation(_angle, false);
    for (int i = 0; i < _gondolaCount && _container->GondolasCount() < _container->MaxGondolaCount(); ++i)
        _container->AddGondola(false);
}

void WheelPreviewDriver::FixedUpdate() {
    _angle += _container->RotationSpeed() * engine::Time::DeltaTime();
    _container->MoveRotation(_angle, true);
}
