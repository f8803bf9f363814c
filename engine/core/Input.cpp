/*
 * Gathers the platform's events into the input state of one frame. Feed sends mouse and finger
 * events through the same pointer methods, so hooks read a press alike from either. BeginFrame
 * clears the edges but keeps what is held, so it has to run before the frame's events are fed.
 * AnnouncePress then publishes the press those events left.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/rx/EventStream.h"
#include "engine/rx/Unit.h"

namespace engine {

Input::Input() : _pressAnnounced(std::make_unique<EventStream<Unit>>()) {}

Input::~Input() = default;

Observable<Unit> Input::OnPointerPressedAsObservable() const {
    return _pressAnnounced->AsObservable();
}

void Input::BeginFrame() {
    _pressed = false;
    _pressLandedOnButton = false;
    _released = false;
    _keysPressed.clear();
    // Zero even while fingers rest on the screen, so two held fingers do not read as a new tap
    // every frame.
    _fingerCountReached = 0;
}

void Input::Feed(const InputEvent& event) {
    switch (event.kind) {
        case InputEventKind::PointerDown:
            PointerDown(event.position);
            break;
        case InputEventKind::PointerMove:
            PointerMove(event.position);
            break;
        case InputEventKind::FingerMove:
            if (_primaryFinger && event.finger == *_primaryFinger) PointerMove(event.position);
            break;
        case InputEventKind::PointerUp:
            PointerUp(event.position);
            break;
        // The first finger down drives the primary pointer until it lifts; the others only count.
        case InputEventKind::FingerDown:
            FingerDown(event.finger);
            if (!_primaryFinger) {
                _primaryFinger = event.finger;
                PointerDown(event.position);
            }
            break;
        case InputEventKind::FingerUp:
            FingerUp(event.finger);
            // Fingers still down do not inherit the pointer; the next FingerDown takes it.
            if (_primaryFinger && event.finger == *_primaryFinger) {
                _primaryFinger.reset();
                PointerUp(event.position);
            }
            break;
        case InputEventKind::KeyDown:
            if (!event.repeat) KeyDown(event.key);
            break;
        case InputEventKind::KeyUp:
        case InputEventKind::Wheel:
        case InputEventKind::Text:
            break;
    }
}

void Input::FingerDown(int64_t finger) {
    _fingers.insert(finger);
    // Keeps the peak: two fingers down and one up within a frame still reads 2.
    _fingerCountReached = std::max(_fingerCountReached, static_cast<int>(_fingers.size()));
}

void Input::FingerUp(int64_t finger) {
    _fingers.erase(finger);
}

void Input::PointerDown(glm::vec2 position) {
    _position = position;
    // A finger landing while the mouse button is held is no second press.
    if (!_held) _pressed = true;
    _held = true;
}

void Input::PointerMove(glm::vec2 position) {
    _position = position;
}

void Input::PointerUp(glm::vec2 position) {
    _position = position;
    // A down and up within one frame leaves both edges set and nothing held.
    if (_held) _released = true;
    _held = false;
}

void Input::AnnouncePress() {
    if (_pressed) _pressAnnounced->Publish(Unit{});
}

void Input::KeyDown(Key key) {
    _keysPressed.insert(key);
}

void Input::Reset() {
    BeginFrame();
    _held = false;
    _fingers.clear();
    _primaryFinger.reset();
    _position = glm::vec2(0.0f);
}

}  // namespace engine
