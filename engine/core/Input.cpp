#include "engine/core/Input.h"

namespace engine {

void Input::BeginFrame() {
    s_pressed = false;
    s_released = false;
    s_keysPressed.clear();
}

void Input::PointerDown(glm::vec2 position) {
    s_position = position;
    if (!s_held) s_pressed = true;
    s_held = true;
}

void Input::PointerMove(glm::vec2 position) { s_position = position; }

void Input::PointerUp(glm::vec2 position) {
    s_position = position;
    if (s_held) s_released = true;
    s_held = false;
}

void Input::KeyDown(Key key) { s_keysPressed.insert(key); }

void Input::Reset() {
    BeginFrame();
    s_held = false;
    s_position = glm::vec2(0.0f);
}

}  // namespace engine
