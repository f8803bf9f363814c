#include "tuning/TuningPanel.h"

#include <imgui.h>

#include <algorithm>
#include <stdexcept>

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "field/Field.h"
#include "game/Game.h"
#include "game/Parameters.h"
#include "tuning/ImGuiFieldEditor.h"
#include "wheel/FerrisWheelContainer.h"

namespace {
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : _previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(_previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* _previous;
};

const nlohmann::json* ComponentIn(const nlohmann::json& document, const std::string& type) {
    for (const nlohmann::json& object : document.value("objects", nlohmann::json::array()))
        for (const nlohmann::json& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == type) return &component;
    return nullptr;
}
}  // namespace

TuningPanel::TuningPanel(engine::Scene& scene, std::string scenePath,
                         std::unique_ptr<engine::ImGuiBackend> backend)
    : _scene(scene), _backend(std::move(backend)), _saver(std::move(scenePath)) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    ImGui::SetCurrentContext(previous);
}

TuningPanel::~TuningPanel() {
    {
        ContextScope scope(_context);
        _backend.reset();
    }
    ImGui::DestroyContext(_context);
}

void TuningPanel::LateFrame(float) {
    if (engine::Input::KeyPressedThisFrame(engine::Key::F1) || engine::Input::FingerCountReachedThisFrame(3))
        _open = !_open;
}

void TuningPanel::Render(float) {
    if (!_open) return;
    ContextScope scope(_context);
    if (_backend && !_fontsUploaded) {
        _backend->UploadFonts();
        _fontsUploaded = true;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {std::max(engine::Screen::Size().x, 1.0f), std::max(engine::Screen::Size().y, 1.0f)};
    io.DeltaTime = 1.0f / 60.0f;
    const glm::vec2 pointer = engine::Input::PointerPosition();
    io.MousePos = {pointer.x, pointer.y};
    io.MouseDown[0] = engine::Input::PointerHeld();
    ImGui::NewFrame();
    DrawWindow();
    ImGui::Render();
    if (_backend) _backend->Present(*ImGui::GetDrawData());
}

void TuningPanel::DrawWindow() {
    ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({engine::Screen::Size().x - 16, engine::Screen::Size().y * 0.7f},
                             ImGuiCond_FirstUseEver);
    ImGui::Begin("Tuning (F1)");
    // Long field names with unit and range need more room than the editors.
    ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.38f);
    Game* game = _scene.FindObjectOfType<Game>();
    if (game) DrawEconomy(*game);
    if (Parameters* parameters = Parameters::I()) DrawComponent("Parameters", *parameters);
    if (game && game->ActiveField())
        if (FerrisWheelContainer* wheel = game->ActiveField()->FerrisWheel())
            DrawComponent(("Ferris wheel: " + wheel->Object().Name()).c_str(), *wheel);
    ImGui::Separator();
    if (ImGui::Button("Save")) Save();
    ImGui::SameLine();
    if (ImGui::Button("Revert")) Revert();
    if (!_status.empty()) ImGui::TextWrapped("%s", _status.c_str());
    ImGui::PopItemWidth();
    ImGui::End();
}

void TuningPanel::DrawEconomy(Game& game) {
    if (!ImGui::CollapsingHeader("Economy", ImGuiTreeNodeFlags_DefaultOpen)) return;
    InGameModel& model = game.Model();
    ImGui::Text("Money: $%lld", static_cast<long long>(model.Money().Value()));
    if (ImGui::Button("+$1K")) model.Money().SetValue(model.Money().Value() + 1000);
    ImGui::SameLine();
    if (ImGui::Button("+$10K")) model.Money().SetValue(model.Money().Value() + 10000);
    ImGui::SameLine();
    if (ImGui::Button("Boost now")) game.Boost();
    ImGui::SameLine();
    ImGui::Text(game.IsBoosting() ? "boosting" : "not boosting");
    ImGui::Text("Last tap at %.2f s (now %.2f s)", game.LastClickedTime(), engine::Time::FrameTime());
    struct LevelRow {
        const char* name;
        engine::ObservableValue<int>& level;
        int max;
    };
    // The expand level picks a field, so it stays within the fields there are.
    const int lastField = std::max(0, static_cast<int>(game.Fields().size()) - 1);
    LevelRow rows[] = {{"Add level", model.AddLevel(), 1 << 20},
                       {"Merge level", model.MergeLevel(), 1 << 20},
                       {"Expand level", model.ExpandLevel(), lastField}};
    for (LevelRow& row : rows) {
        int value = row.level.Value();
        if (ImGui::InputInt(row.name, &value)) row.level.SetValue(std::clamp(value, 0, row.max));
    }
}

void TuningPanel::DrawComponent(const char* title, engine::Component& component) {
    Track(component);
    if (!ImGui::CollapsingHeader(title, ImGuiTreeNodeFlags_DefaultOpen)) return;
    ImGui::PushID(&component);
    ImGuiFieldEditor editor;
    component.Reflect(editor);
    ImGui::PopID();
}

void TuningPanel::Track(engine::Component& component) {
    std::erase_if(_tracked, [](const engine::Ref<engine::Component>& ref) { return !ref; });
    if (std::find(_tracked.begin(), _tracked.end(), &component) != _tracked.end()) return;
    _tracked.emplace_back(&component);
    _saver.Track(component.Object().Name(), component);
}

void TuningPanel::Save() {
    try {
        const int written = _saver.Save();
        _status = "Saved " + std::to_string(written) + " changed value(s) to " + _saver.ScenePath();
    } catch (const std::exception& error) {
        _status = std::string("Save failed: ") + error.what();
    }
}

// The tuning table survives scene loads, so its values are read back from the file by hand; the
// rest comes back with the reload.
void TuningPanel::Revert() {
    try {
        const nlohmann::json document = engine::SceneLoader::ReadJsonFile(_saver.ScenePath());
        if (const nlohmann::json* fields = ComponentIn(document, "Parameters"); fields && Parameters::I()) {
            engine::JsonFieldReader reader(
                *fields, _saver.ScenePath() + ": Parameters", [](int64_t) { return nullptr; }, true);
            Parameters::I()->Reflect(reader);
        }
        _saver.Clear();
        _tracked.clear();
        _scene.RequestReload(false);
        _status = "Reverted to " + _saver.ScenePath();
    } catch (const std::exception& error) {
        _status = std::string("Revert failed: ") + error.what();
    }
}
