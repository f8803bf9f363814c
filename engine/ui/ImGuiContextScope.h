#pragma once

#include <imgui.h>

namespace engine {

// Makes an ImGui context current for a scope and puts back whichever was current before: the HUD and
// the tuning panel each draw with a context of their own.
class ImGuiContextScope {
public:
    explicit ImGuiContextScope(ImGuiContext* context) : _previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ImGuiContextScope() { ImGui::SetCurrentContext(_previous); }
    ImGuiContextScope(const ImGuiContextScope&) = delete;
    ImGuiContextScope& operator=(const ImGuiContextScope&) = delete;

private:
    ImGuiContext* _previous;
};

}  // namespace engine
