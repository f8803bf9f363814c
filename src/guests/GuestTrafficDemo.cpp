/*
 * Runs two timers against the frame clock: one asks the queue for guests and adds those released
 * to a rider count, the other hands the whole count to the exit and clears it.
 */
#include "guests/GuestTrafficDemo.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

void GuestTrafficDemo::Start() {
    _queue->SetQueueCapacity(_capacity);
    _nextBoarding = GetWorld().GetTime().Now() + _boardInterval;
}

void GuestTrafficDemo::Update() {
    const double now = GetWorld().GetTime().Now();
    if (_boardInterval > 0.0f && now >= _nextBoarding) {
        _nextBoarding = now + _boardInterval;
        const int boarded = _queue->PutGuestsOnGondolaIfExist(_boardCount);
        // Only a boarding onto an empty ride sets the exit time. With an interval of 3 s and a
        // ride of 4 s, guests boarding at 3 and 6 leave together at 7.
        if (boarded > 0 && _riders == 0) _nextExit = now + _rideSeconds;
        _riders += boarded;
    }
    if (_riders > 0 && now >= _nextExit) {
        if (_exit) _exit->ExitGondola(_riders);
        _riders = 0;
    }
}

void GuestTrafficDemo::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_queue", _queue, {.required = true});
    visitor.Reference("_exit", _exit);
    visitor.Field("_capacity", _capacity, {.min = 0, .unit = "guests"});
    visitor.Field("_boardInterval", _boardInterval, {.min = 0, .unit = "s"});
    visitor.Field("_boardCount", _boardCount, {.min = 0, .unit = "guests"});
    visitor.Field("_rideSeconds", _rideSeconds, {.min = 0, .unit = "s"});
}
