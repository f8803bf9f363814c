#pragma once

#include <deque>
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Key.h"

struct ImGuiIO;

// Hands the events that came between two frames to ImGui 1.86, which reads the mouse and the keys
// once a frame: each button or key changes at most once a frame and typed text keeps its place
// among the keys, so a click or a key tap shorter than a frame still reaches the widgets.
class ImGuiInputQueue {
public:
    // Points ImGui's named keys at the indices Apply writes.
    static void MapKeys(ImGuiIO& io);

    void MouseMove(glm::vec2 position);
    void MouseButton(bool down);
    void Wheel(glm::vec2 notches);
    void Key(engine::Key key, bool down);
    void Text(std::string utf8);
    // Drops what is pending and lets go of every button and key at the next Apply; the mouse is
    // then at pointer. For a panel that opens after events went by unseen.
    void Restart(glm::vec2 pointer);

    // Call before ImGui::NewFrame; what must wait for the next frame stays queued.
    void Apply(ImGuiIO& io);
    size_t Pending() const { return _pending.size(); }

private:
    enum class Kind { Move, Button, Wheel, Key, Text };
    struct Entry {
        Kind kind;
        glm::vec2 value{0.0f};
        engine::Key key = engine::Key::Other;
        bool down = false;
        std::string text;
    };
    static bool Mapped(engine::Key key);
    static bool ApplyKey(ImGuiIO& io, engine::Key key, bool down);

    std::deque<Entry> _pending;
    bool _releaseAll = false;
};
