#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Key.h"

namespace engine {

enum class InputEventKind {
    PointerDown,
    PointerMove,
    PointerUp,
    FingerDown,
    FingerMove,
    FingerUp,
    Wheel,
    KeyDown,
    KeyUp,
    Text
};

// One thing the player did, as the application reads it from the platform. Positions are in
// window pixels, y down, like Input's.
struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMove;
    glm::vec2 position{0.0f};  // pointer and finger kinds
    int64_t finger = 0;  // finger kinds: the touch id
    glm::vec2 wheel{0.0f};  // Wheel: notches, y positive away from the player
    Key key = Key::Other;  // key kinds
    bool repeat = false;  // KeyDown: the key is held and repeats
    std::string text;  // Text: the typed characters in UTF-8
};

}  // namespace engine
