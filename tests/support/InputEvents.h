/*
 * Fills in input events for tests by setting just the fields that matter to each kind, so the
 * other fields keep the defaults of engine::InputEvent.
 */
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/core/InputEvent.h"

// Platform input events as a test feeds them to a frame.
inline engine::InputEvent Pointer(engine::InputEventKind kind, glm::vec2 at, int64_t finger = 0) {
    engine::InputEvent event;
    event.kind = kind;
    event.position = at;
    event.finger = finger;
    return event;
}

// Carries no position, finger or text; down picks between the two key kinds.
inline engine::InputEvent KeyEvent(engine::Key key, bool down) {
    engine::InputEvent event;
    event.kind = down ? engine::InputEventKind::KeyDown : engine::InputEventKind::KeyUp;
    event.key = key;
    return event;
}

inline engine::InputEvent Typed(const char* text) {
    engine::InputEvent event;
    event.kind = engine::InputEventKind::Text;
    event.text = text;
    return event;
}
