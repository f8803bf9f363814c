#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/InputFilter.h"
#include "engine/core/Ref.h"
#include "engine/render/ImGuiBackend.h"
#include "engine/tuning/SceneTuningSaver.h"
#include "tuning/ImGuiInputQueue.h"

struct ImGuiContext;
class Game;
namespace engine {
class Component;
class Scene;
}  // namespace engine

// The developer's tuning panel: the tuning table and the active wheel, edited live through their
// Reflect, the economy for testing, and saving back into the scene file. F1 or a three-finger tap
// opens and closes it. It keeps its own ImGui context, so the HUD's draw lists never see it.
// While open it takes the input meant for it before the game does: a press that starts over the
// panel (or while one of its popups is open) stays the panel's until released, and keys and text go
// to ImGui alone while one of its fields is being edited. F1 always reaches the game's Input.
class TuningPanel final : public engine::FrameSystem, public engine::InputFilter {
public:
    TuningPanel(engine::Scene& scene, std::string scenePath, std::unique_ptr<engine::ImGuiBackend> backend);
    ~TuningPanel() override;
    TuningPanel(const TuningPanel&) = delete;
    TuningPanel& operator=(const TuningPanel&) = delete;

    bool IsOpen() const { return _open; }
    void SetOpen(bool open);
    // Whether a field of the panel was being edited at the end of the last drawn frame.
    bool EditingField() const { return _editingField; }

    bool Filter(const engine::InputEvent& event) override;
    void LateFrame(float deltaTime) override;
    void Render(float alpha) override;

private:
    bool FilterPointer(const engine::InputEvent& event);
    bool OverPanel(glm::vec2 point) const;
    void RememberWindows();
    void DrawWindow();
    void DrawEconomy(Game& game);
    void DrawComponent(const char* title, engine::Component& component);
    void Track(engine::Component& component);
    void Save();
    void Revert();

    engine::Scene& _scene;
    std::unique_ptr<engine::ImGuiBackend> _backend;
    ImGuiContext* _context = nullptr;
    bool _open = false;
    bool _fontsUploaded = false;
    ImGuiInputQueue _input;
    float _deltaTime = 1.0f / 60.0f;
    glm::vec2 _pointer{0.0f};
    std::set<int64_t> _fingers;  // every finger on the screen, the panel's or the game's
    int64_t _primaryFinger = -1;  // the finger that drives ImGui's mouse, or -1
    int _fingerCountReached = 0;  // the most fingers down at once since the last LateFrame
    bool _pointerOwned = false;  // the held press began over the panel
    std::set<int64_t> _ownedFingers;
    struct Rect {
        glm::vec2 min, max;
    };
    std::vector<Rect> _windows;  // where the panel's windows were drawn last frame
    bool _popupOpen = false;
    bool _editingField = false;
    engine::SceneTuningSaver _saver;
    std::vector<engine::Ref<engine::Component>> _tracked;  // what the saver has a baseline for
    std::string _status;
};
