#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "guests/ExitGuestsController.h"
#include "guests/GuestQueue.h"

// Stands in for the game controller in the guests scene: opens one queue and, if asked, boards its
// head guests now and then and lets the boarded riders leave a while later, so the whole walk of a
// guest can be watched without a wheel.
class GuestTrafficDemo : public engine::Component {
public:
    engine::Ref<GuestQueue> _queue;
    engine::Ref<ExitGuestsController> _exit;  // may be none: riders then never come back
    int _capacity = 10;
    float _boardInterval = 0.0f;  // seconds between two boardings; 0 never boards
    int _boardCount = 4;  // guests asked for per boarding
    float _rideSeconds = 4.0f;  // from a boarding to its riders' exit

    void Start() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    double _nextBoarding = 0.0;  // game seconds
    double _nextExit = -1.0;
    int _riders = 0;
};
