/*
 * Checks how queued mouse, key and text events reach ImGui's IO state one frame at a time. Each
 * test gets its own ImGui context with the key map filled in; it queues events, then calls Frame,
 * which applies the queue and returns what ImGui would see.
 */
#if FERRIS_TUNING_PANEL
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "tuning/ImGuiInputQueue.h"

namespace {
using engine::Key;

// What ImGui would read in one frame.
struct Seen {
    bool mouseDown;
    glm::vec2 mouse;
    bool backspace;
    std::string text;
    bool operator==(const Seen&) const = default;
};

class ImGuiInputQueueTest : public testing::Test {
protected:
    ImGuiInputQueueTest() : _previous(ImGui::GetCurrentContext()), _context(ImGui::CreateContext()) {
        ImGui::SetCurrentContext(_context);
        // GetIO belongs to the current context, so this has to follow SetCurrentContext. Frame
        // later looks up Backspace through this map.
        ImGuiInputQueue::MapKeys(ImGui::GetIO());
    }
    ~ImGuiInputQueueTest() override {
        ImGui::DestroyContext(_context);
        ImGui::SetCurrentContext(_previous);
    }
    Seen Frame() {
        ImGuiIO& io = ImGui::GetIO();
        queue.Apply(io);
        std::string text;
        // The narrowing cast keeps plain ASCII intact, which is all these tests type.
        for (ImWchar c : io.InputQueueCharacters) text += static_cast<char>(c);
        io.InputQueueCharacters.resize(0);  // as NewFrame would
        return {io.MouseDown[0],
                {io.MousePos.x, io.MousePos.y},
                io.KeysDown[io.KeyMap[ImGuiKey_Backspace]],
                text};
    }

    ImGuiContext* _previous;
    ImGuiContext* _context;
    ImGuiInputQueue queue;
};
}  // namespace

TEST_F(ImGuiInputQueueTest, EventsShorterThanAFrameAreSpreadOverFramesInOrder) {
    queue.MouseMove({10, 20});
    queue.MouseButton(true);
    queue.MouseMove({30, 40});
    queue.MouseButton(false);
    // This press can share a frame with the mouse release, but its own release needs the next
    // frame, or the press would never be seen.
    queue.Key(Key::Backspace, true);
    queue.Key(Key::Backspace, false);
    queue.Text("7");
    queue.Key(Key::R, true);  // no widget reads R; its letter comes as text
    EXPECT_EQ(Frame(), (Seen{true, {10, 20}, false, ""})) << "pressed where it went down";
    EXPECT_EQ(Frame(), (Seen{false, {30, 40}, true, ""})) << "released, and Backspace went down";
    EXPECT_EQ(Frame(), (Seen{false, {30, 40}, false, "7"})) << "the 7 comes after the Backspace";
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST_F(ImGuiInputQueueTest, RestartLetsGoOfWhatWasHeldAndDropsWhatWasPending) {
    queue.MouseButton(true);
    queue.Key(Key::Backspace, true);
    // Applies the presses first, so that Restart has held input to let go of as well as pending
    // text to drop.
    Frame();
    queue.Text("lost");
    queue.Restart({5, 6});
    EXPECT_EQ(Frame(), (Seen{false, {5, 6}, false, ""}));
}
#endif
