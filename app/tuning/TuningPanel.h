#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/tuning/SceneTuningSaver.h"
#include "engine/ui/ImGuiBackend.h"

struct ImGuiContext;
class Game;
namespace engine {
class Component;
class Scene;
}  // namespace engine

// The developer's tuning panel: the tuning table and the active wheel, edited live through their
// Reflect, the economy for testing, and saving back into the scene file. F1 or a three-finger tap
// opens and closes it. It keeps its own ImGui context, so the HUD's draw lists never see it.
class TuningPanel final : public engine::FrameSystem {
public:
    TuningPanel(engine::Scene& scene, std::string scenePath, std::unique_ptr<engine::ImGuiBackend> backend);
    ~TuningPanel() override;
    TuningPanel(const TuningPanel&) = delete;
    TuningPanel& operator=(const TuningPanel&) = delete;

    bool IsOpen() const { return _open; }
    void SetOpen(bool open) { _open = open; }

    void LateFrame(float deltaTime) override;
    void Render(float alpha) override;

private:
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
    engine::SceneTuningSaver _saver;
    std::vector<engine::Ref<engine::Component>> _tracked;  // what the saver has a baseline for
    std::string _status;
};
