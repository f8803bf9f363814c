#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame() {
    s_pressed = false;
    s_released = false;
    s_keysPressed.clear();
    s_fingerCountReached = 0;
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
            if (s_primaryFinger && event.finger == *s_primaryFinger) PointerMove(event.position);
            break;
        case InputEventKind::PointerUp:
            PointerUp(event.position);
            break;
        // The first finger down drives the primary pointer until it lifts; the others only count.
        case InputEventKind::FingerDown:
            FingerDown(event.finger);
            if (!s_primaryFinger) {
                s_primaryFinger = event.finger;
                PointerDown(event.position);
            }
            break;
        case InputEventKind::FingerUp:
            FingerUp(event.finger);
            if (s_primaryFinger && event.finger == *s_primaryFinger) {
                s_primaryFinger.reset();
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
    s_fingers.insert(finger);
    s_fingerCountReached = std::max(s_fingerCountReached, static_cast<int>(s_fingers.size()));
}

void Input::FingerUp(int64_t finger) {
    s_fingers.erase(finger);
}

void Input::PointerDown(glm::vec2 position) {
    s_position = position;
    if (!s_held) s_pressed = true;
    s_held = true;
}

void Input::PointerMove(glm::vec2 position) {
    s_position = position;
}

void Input::PointerUp(glm::vec2 position) {
    s_position = position;
    if (s_held) s_released = true;
    s_held = false;
}

void Input::KeyDown(Key key) {
    s_keysPressed.insert(key);
}

void Input::Reset() {
    BeginFrame();
    s_held = false;
    s_fingers.clear();
    s_primaryFinger.reset();
    s_position = glm::vec2(0.0f);
}

}  // namespace engine
