/*
 * Queues input events as they come and replays them into ImGuiIO, as many a frame as ImGui can
 * tell apart. The event methods only append to _pending, and Apply takes from its front until an
 * entry would hide an earlier one from the widgets. That entry and all behind it wait for the next
 * Apply, so the order of events is kept. MapKeys must have run on the same ImGuiIO for the named
 * keys to be found.
 */
#include "tuning/ImGuiInputQueue.h"

#include <imgui.h>

#include <set>

namespace {
using engine::Key;
// Both MapKeys and Mapped read this table, so a key added here is accepted and mapped at once. The
// letters are the ones ImGui uses for select all, copy, paste, cut, redo and undo.
constexpr std::pair<ImGuiKey_, Key> NamedKeys[] = {{ImGuiKey_Tab, Key::Tab},
                                                   {ImGuiKey_LeftArrow, Key::Left},
                                                   {ImGuiKey_RightArrow, Key::Right},
                                                   {ImGuiKey_UpArrow, Key::Up},
                                                   {ImGuiKey_DownArrow, Key::Down},
                                                   {ImGuiKey_PageUp, Key::PageUp},
                                                   {ImGuiKey_PageDown, Key::PageDown},
                                                   {ImGuiKey_Home, Key::Home},
                                                   {ImGuiKey_End, Key::End},
                                                   {ImGuiKey_Insert, Key::Insert},
                                                   {ImGuiKey_Delete, Key::Delete},
                                                   {ImGuiKey_Backspace, Key::Backspace},
                                                   {ImGuiKey_Space, Key::Space},
                                                   {ImGuiKey_Enter, Key::Enter},
                                                   {ImGuiKey_Escape, Key::Escape},
                                                   {ImGuiKey_KeyPadEnter, Key::KeypadEnter},
                                                   {ImGuiKey_A, Key::A},
                                                   {ImGuiKey_C, Key::C},
                                                   {ImGuiKey_V, Key::V},
                                                   {ImGuiKey_X, Key::X},
                                                   {ImGuiKey_Y, Key::Y},
                                                   {ImGuiKey_Z, Key::Z}};
}  // namespace

bool ImGuiInputQueue::Mapped(engine::Key key) {
    // The modifiers are not in the table because ImGui reads them from flags of their own, which
    // ApplyKey sets.
    if (key == Key::Ctrl || key == Key::Shift || key == Key::Alt || key == Key::Super) return true;
    for (const auto& named : NamedKeys)
        if (named.second == key) return true;
    return false;
}

void ImGuiInputQueue::MapKeys(ImGuiIO& io) {
    // KeyMap holds, for each ImGui key, an index into KeysDown; ApplyKey writes at that same
    // index, the value of engine::Key.
    for (const auto& [imguiKey, key] : NamedKeys) io.KeyMap[imguiKey] = static_cast<int>(key);
}

void ImGuiInputQueue::MouseMove(glm::vec2 position) {
    _pending.push_back({Kind::Move, position});
}

void ImGuiInputQueue::MouseButton(bool down) {
    Entry entry{Kind::Button};
    entry.down = down;
    _pending.push_back(entry);
}

void ImGuiInputQueue::Wheel(glm::vec2 notches) {
    _pending.push_back({Kind::Wheel, notches});
}

void ImGuiInputQueue::Key(engine::Key key, bool down) {
    if (!Mapped(key)) return;  // ImGui has no use for it; what it typed comes as Text
    Entry entry{Kind::Key};
    entry.key = key;
    entry.down = down;
    _pending.push_back(entry);
}

void ImGuiInputQueue::Text(std::string utf8) {
    Entry entry{Kind::Text};
    entry.text = std::move(utf8);
    _pending.push_back(std::move(entry));
}

void ImGuiInputQueue::Restart(glm::vec2 pointer) {
    _pending.clear();
    // No ImGuiIO is at hand here, so the release is left to Apply. The move is queued after the
    // clear, or it would be dropped too.
    _releaseAll = true;
    MouseMove(pointer);
}

bool ImGuiInputQueue::ApplyKey(ImGuiIO& io, engine::Key key, bool down) {
    bool& state = io.KeysDown[static_cast<int>(key)];
    // A repeated down event changes nothing, so it does not count as the key's one change in the
    // frame.
    const bool changed = state != down;
    state = down;
    if (key == engine::Key::Ctrl) io.KeyCtrl = down;
    if (key == engine::Key::Shift) io.KeyShift = down;
    if (key == engine::Key::Alt) io.KeyAlt = down;
    if (key == engine::Key::Super) io.KeySuper = down;
    return changed;
}

void ImGuiInputQueue::Apply(ImGuiIO& io) {
    // This comes before the queue is replayed, so a press queued after Restart is not undone.
    if (_releaseAll) {
        for (bool& button : io.MouseDown) button = false;
        for (bool& key : io.KeysDown) key = false;
        io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
        _releaseAll = false;
    }
    bool buttonChanged = false, keyPressed = false, textTyped = false;
    std::set<engine::Key> keysChanged;
    while (!_pending.empty()) {
        // The entry is popped only after it is applied; a break leaves it in front for the next
        // frame.
        const Entry& entry = _pending.front();
        if (entry.kind == Kind::Move) {
            // A press is seen where it happened, not where the pointer went on to in the same frame.
            if (buttonChanged) break;
            io.MousePos = {entry.value.x, entry.value.y};
        } else if (entry.kind == Kind::Button) {
            // A press and release between two frames: the press sets MouseDown[0] and
            // buttonChanged, the release then differs and stops the loop, and the next Apply
            // delivers it. Without the stop ImGui would see no click.
            if (buttonChanged && io.MouseDown[0] != entry.down) break;
            buttonChanged |= io.MouseDown[0] != entry.down;
            io.MouseDown[0] = entry.down;
        } else if (entry.kind == Kind::Wheel) {
            // Wheel notches add up, so several events fit in one frame.
            io.MouseWheelH += entry.value.x;
            io.MouseWheel += entry.value.y;
        } else if (entry.kind == Kind::Key) {
            // Widgets read the frame's text before its keys, so a key pressed after typed text waits.
            if (keysChanged.count(entry.key) || (textTyped && entry.down)) break;
            if (ApplyKey(io, entry.key, entry.down)) {
                keysChanged.insert(entry.key);
                keyPressed |= entry.down;
            }
        } else {
            // Text after a key press waits as well: with Backspace and then "b" in one frame, the
            // widget would insert the "b" first and then delete it.
            if (keyPressed) break;
            io.AddInputCharactersUTF8(entry.text.c_str());
            textTyped = true;
        }
        _pending.pop_front();
    }
}
