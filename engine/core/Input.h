#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <set>

#include "engine/core/InputEvent.h"
#include "engine/core/Key.h"

namespace engine {

template <typename T>
class EventStream;
template <typename T>
class Observable;
struct Unit;

// Input of one world's current frame, filled by the application before the frame's hooks run. The primary
// pointer is the left mouse button or the first finger down, until that finger lifts: other fingers
// neither press, move nor release it. Positions are in window pixels, y down.
class Input {
public:
    bool PointerPressedThisFrame() const { return _pressed; }
    // Whether this frame's press landed on a button, which took it or refused it. The UI says so at
    // the start of the frame, so every hook and subscriber of the frame can tell.
    bool PressLandedOnButton() const { return _pressLandedOnButton; }
    // The frame's press, announced at the start of the frame once the UI has looked at it, before
    // the physics steps.
    Observable<Unit> OnPointerPressedAsObservable() const;
    bool PointerHeld() const { return _held; }
    bool PointerReleasedThisFrame() const { return _released; }
    glm::vec2 PointerPosition() const { return _position; }
    bool KeyPressedThisFrame(Key key) const { return _keysPressed.count(key) != 0; }
    int FingersDown() const { return static_cast<int>(_fingers.size()); }
    // The count of fingers on the screen reached count this frame: a multi-finger tap.
    bool FingerCountReachedThisFrame(int count) const { return _fingerCountReached == count; }

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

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
    // By the frame loop and the UI.
    void SetPressLandedOnButton(bool landed) { _pressLandedOnButton = landed; }
    void AnnouncePress();

private:
    bool _pressed = false;
    bool _held = false;
    bool _released = false;
    glm::vec2 _position{0.0f};
    std::set<Key> _keysPressed;
    std::set<int64_t> _fingers;
    std::optional<int64_t> _primaryFinger;  // the finger that drives the pointer
    int _fingerCountReached = 0;  // the highest count reached this frame, or 0
    bool _pressLandedOnButton = false;
    // Out of line, so the many files that read input need not compile the reactive library.
    std::unique_ptr<EventStream<Unit>> _pressAnnounced;
};

}  // namespace engine
