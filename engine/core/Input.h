#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <set>

#include "engine/core/InputEvent.h"
#include "engine/core/Key.h"

namespace engine {

// Input of one world's current frame, filled by the application before the frame's hooks run. The primary
// pointer is the left mouse button or the first finger down, until that finger lifts: other fingers
// neither press, move nor release it. Positions are in window pixels, y down.
class Input {
public:
    bool PointerPressedThisFrame() const { return _pressed; }
    bool PointerHeld() const { return _held; }
    bool PointerReleasedThisFrame() const { return _released; }
    glm::vec2 PointerPosition() const { return _position; }
    bool KeyPressedThisFrame(Key key) const { return _keysPressed.count(key) != 0; }
    int FingersDown() const { return static_cast<int>(_fingers.size()); }
    // The count of fingers on the screen reached count this frame: a multi-finger tap.
    bool FingerCountReachedThisFrame(int count) const { return _fingerCountReached == count; }

    // Feeding, by the application or a test.
    void BeginFrame();  // clears the this-frame edges
    // One event as the platform reported it: a finger also drives the primary pointer.
    void Feed(const InputEvent& event);
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);
    void KeyDown(Key key);
    // Every finger by its touch id, next to the primary pointer that the first finger drives.
    void FingerDown(int64_t finger);
    void FingerUp(int64_t finger);
    void Reset();

private:
    bool _pressed = false;
    bool _held = false;
    bool _released = false;
    glm::vec2 _position{0.0f};
    std::set<Key> _keysPressed;
    std::set<int64_t> _fingers;
    std::optional<int64_t> _primaryFinger;  // the finger that drives the pointer
    int _fingerCountReached = 0;  // the highest count reached this frame, or 0
};

}  // namespace engine
