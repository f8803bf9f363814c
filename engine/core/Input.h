#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <set>

#include "engine/core/InputEvent.h"
#include "engine/core/Key.h"

namespace engine {

// Input of the current frame, filled by the application before the frame's hooks run. The primary
// pointer is the left mouse button or the first finger down, until that finger lifts: other fingers
// neither press, move nor release it. Positions are in window pixels, y down.
class Input {
public:
    static bool PointerPressedThisFrame() { return s_pressed; }
    static bool PointerHeld() { return s_held; }
    static bool PointerReleasedThisFrame() { return s_released; }
    static glm::vec2 PointerPosition() { return s_position; }
    static bool KeyPressedThisFrame(Key key) { return s_keysPressed.count(key) != 0; }
    static int FingersDown() { return static_cast<int>(s_fingers.size()); }
    // The count of fingers on the screen reached count this frame: a multi-finger tap.
    static bool FingerCountReachedThisFrame(int count) { return s_fingerCountReached == count; }

    // Feeding, by the application or a test.
    static void BeginFrame();  // clears the this-frame edges
    // One event as the platform reported it: a finger also drives the primary pointer.
    static void Feed(const InputEvent& event);
    static void PointerDown(glm::vec2 position);
    static void PointerMove(glm::vec2 position);
    static void PointerUp(glm::vec2 position);
    static void KeyDown(Key key);
    // Every finger by its touch id, next to the primary pointer that the first finger drives.
    static void FingerDown(int64_t finger);
    static void FingerUp(int64_t finger);
    static void Reset();

private:
    static inline bool s_pressed = false;
    static inline bool s_held = false;
    static inline bool s_released = false;
    static inline glm::vec2 s_position{0.0f};
    static inline std::set<Key> s_keysPressed;
    static inline std::set<int64_t> s_fingers;
    static inline std::optional<int64_t> s_primaryFinger;  // the finger that drives the pointer
    static inline int s_fingerCountReached = 0;  // the highest count reached this frame, or 0
};

}  // namespace engine
