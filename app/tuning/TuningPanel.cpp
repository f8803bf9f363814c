/*
 * Draws the tuning window in its own ImGui context and decides, event by event, whether the panel
 * or the game gets the input. Filter queues events for ImGui and answers from what the last drawn
 * frame left behind: window rectangles, an open popup, an item in use. LateFrame handles the
 * toggle; Render applies the queue, draws, and then refreshes that record. Drawing a component
 * also registers it with the saver, which Save writes out and Revert clears before it asks for a
 * reload.
 */
#include "tuning/TuningPanel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/ImGuiContextScope.h"
#include "field/Field.h"
#include "game/Game.h"
#include "game/Parameters.h"
#include "game/UpgradeTable.h"
#include "game/WelcomeBackView.h"
#include "tuning/ImGuiFieldEditor.h"
#include "util/SaturatingMath.h"
#include "wheel/FerrisWheelContainer.h"

namespace {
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
    // ImGui::GetIO works on the current context, so the setup needs this one current; the
    // caller's, which may be null, is put back at the end.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    ImGuiInputQueue::MapKeys(ImGui::GetIO());
    // A drag on the panel's body is meant for a value; only the title bar moves the window.
    ImGui::GetIO().ConfigWindowsMoveFromTitleBarOnly = true;
    ImGui::SetCurrentContext(previous);
}

TuningPanel::~TuningPanel() {
    {
        // The backend is destroyed while its context is alive and current. The inner block then
        // ends the scope before the context itself goes.
        engine::ImGuiContextScope scope(_context);
        _backend.reset();
    }
    ImGui::DestroyContext(_context);
}

void TuningPanel::SetOpen(bool open) {
    // Only the change from closed to open restarts the queue: ImGui is fed nothing while the panel
    // is closed, so a key it last saw down may have been released since.
    if (open && !_open) _input.Restart(_pointer);
    if (!open) {
        _pointerOwned = false;
        _ownedFingers.clear();
        _windows.clear();
        _popupOpen = false;
        _editingField = false;
    }
    _open = open;
}

bool TuningPanel::Filter(const engine::InputEvent& event) {
    using Kind = engine::InputEventKind;
    // Counted before the open check, because three fingers must also open a closed panel. The peak
    // is kept, so fingers that land and lift between two LateFrames still count.
    if (event.kind == Kind::FingerDown) {
        _fingers.insert(event.finger);
        _fingerCountReached = std::max(_fingerCountReached, static_cast<int>(_fingers.size()));
    }
    if (event.kind == Kind::FingerUp) _fingers.erase(event.finger);
    if (!_open) {
        if (event.kind == Kind::PointerDown || event.kind == Kind::PointerMove ||
            event.kind == Kind::PointerUp)
            _pointer = event.position;
        return false;
    }
    switch (event.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
            _input.Key(event.key, event.kind == Kind::KeyDown);
            // ImGui gets the key either way; the result only decides whether the game is denied
            // it. F1 passes even during an edit, since LateFrame reads the toggle from Input.
            return _editingField && event.key != engine::Key::F1;
        case Kind::Text:
            _input.Text(event.text);
            return _editingField;
        case Kind::Wheel:
            _input.Wheel(event.wheel);
            return OverPanel(_pointer);
        default:
            return FilterPointer(event);
    }
}

// ImGui follows the mouse and the first finger; the game keeps every press that did not start on
// the panel.
bool TuningPanel::FilterPointer(const engine::InputEvent& event) {
    using Kind = engine::InputEventKind;
    // True for mouse events, for the finger that already drives ImGui, and for one that lands
    // while none does. If finger 4 lands and then 7, 4 moves ImGui's mouse and 7 matters only for
    // ownership.
    const bool primary = event.kind == Kind::PointerDown || event.kind == Kind::PointerMove ||
                         event.kind == Kind::PointerUp || event.finger == _primaryFinger ||
                         (event.kind == Kind::FingerDown && _primaryFinger < 0);
    if (primary) {
        _pointer = event.position;
        _input.MouseMove(event.position);
    }
    // With a popup open, a press anywhere is the panel's, because pressing outside a popup is how
    // ImGui closes it.
    const bool catches = OverPanel(event.position) || _popupOpen;
    switch (event.kind) {
        case Kind::PointerDown:
            _input.MouseButton(true);
            _pointerOwned = catches;
            return _pointerOwned;
        case Kind::PointerUp: {
            _input.MouseButton(false);
            // Read before it is cleared: the release goes to whoever got the press, wherever the
            // pointer is by now.
            const bool owned = _pointerOwned;
            _pointerOwned = false;
            return owned;
        }
        case Kind::FingerDown:
            if (primary) {
                _primaryFinger = event.finger;
                _input.MouseButton(true);
            }
            // Ownership is kept per finger, so one can hold a value on the panel while another
            // that landed beside it plays on.
            if (catches) _ownedFingers.insert(event.finger);
            return catches;
        case Kind::FingerUp:
            if (primary) {
                _primaryFinger = -1;
                _input.MouseButton(false);
            }
            return _ownedFingers.erase(event.finger) > 0;
        case Kind::FingerMove:
            return _ownedFingers.count(event.finger) > 0;
        // A mouse move follows the held press. With no press owned by the panel, the game gets the
        // move even over the panel.
        default:
            return _pointerOwned;
    }
}

bool TuningPanel::OverPanel(glm::vec2 point) const {
    return std::any_of(_windows.begin(), _windows.end(), [point](const Rect& rect) {
        // The far edges are outside: a window from 8 to 108 holds x = 107 but not 108.
        return point.x >= rect.min.x && point.y >= rect.min.y && point.x < rect.max.x && point.y < rect.max.y;
    });
}

// Read from ImGui's own window list, so combo popups and a collapsed panel count with their real size.
void TuningPanel::RememberWindows() {
    ImGuiContext& context = *ImGui::GetCurrentContext();
    _windows.clear();
    for (ImGuiWindow* window : context.Windows) {
        if (!(window->Active || window->WasActive) || window->Hidden || window->IsFallbackWindow) continue;
        // These take no press, so the game beneath them must keep its own.
        if (window->Flags & (ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_NoMouseInputs)) continue;
        _windows.push_back({{window->Pos.x, window->Pos.y},
                            {window->Pos.x + window->Size.x, window->Pos.y + window->Size.y}});
    }
    _popupOpen = context.OpenPopupStack.Size > 0;
    _editingField = ImGui::IsAnyItemActive();
}

void TuningPanel::LateFrame(float deltaTime) {
    // ImGui asserts that time advances between frames, so a step of zero is replaced by 1/60 s.
    _deltaTime = deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;
    // The fingers are counted here: those on the panel never reach Input.
    const bool toggle =
        _scene.GetWorld().GetInput().KeyPressedThisFrame(engine::Key::F1) || _fingerCountReached == 3;
    // The peak grows only on a FingerDown, so three fingers held still toggle once rather than on
    // every frame.
    _fingerCountReached = 0;
    if (toggle) SetOpen(!_open);
}

void TuningPanel::Render(float) {
    if (!_open) return;
    engine::ImGuiContextScope scope(_context);
    ImGuiIO& io = ImGui::GetIO();
    if (!_fontsUploaded) {
        if (_backend)
            _backend->UploadFonts();
        else
            io.Fonts->Build();  // drawn nowhere, but ImGui still lays its text out
        _fontsUploaded = true;
    }
    io.DisplaySize = {std::max(_scene.GetWorld().GetScreen().Size().x, 1.0f),
                      std::max(_scene.GetWorld().GetScreen().Size().y, 1.0f)};
    io.DeltaTime = _deltaTime;
    // Must come before NewFrame, which reads the mouse and keys from io.
    _input.Apply(io);
    ImGui::NewFrame();
    DrawWindow();
    ImGui::Render();
    // After Render, so the popup stack and active item are those this frame ended with; inside the
    // scope, because it reads the current context.
    RememberWindows();
    if (_backend) _backend->Present(*ImGui::GetDrawData());
}

void TuningPanel::DrawWindow() {
    // Only a starting place, which the user may change. On a 400 by 800 screen the window begins
    // 384 wide and 560 high.
    ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(
        {_scene.GetWorld().GetScreen().Size().x - 16, _scene.GetWorld().GetScreen().Size().y * 0.7f},
        ImGuiCond_FirstUseEver);
    ImGui::Begin("Tuning (F1)");
    // Save and Revert stay in sight above the fields, which scroll on a phone-sized screen.
    if (ImGui::Button("Save")) Save();
    ImGui::SameLine();
    if (ImGui::Button("Revert")) Revert();
    if (!_status.empty()) ImGui::TextWrapped("%s", _status.c_str());
    ImGui::Separator();
    ImGui::BeginChild("fields");
    // Long field names with unit and range need more room than the editors.
    ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.34f);
    // Looked up again on every frame, since a reload can replace these objects; a missing one just
    // leaves its section out.
    Game* game = _scene.FindObjectOfType<Game>();
    if (game) DrawEconomy(*game);
    if (game && game->ActiveField())
        if (FerrisWheelContainer* wheel = game->ActiveField()->FerrisWheel())
            DrawComponent(("Ferris wheel: " + wheel->Object().Name()).c_str(), *wheel);
    if (Parameters* parameters = Parameters::I(_scene)) DrawComponent("Parameters", *parameters);
    if (WelcomeBackView* welcome = _scene.FindObjectOfType<WelcomeBackView>())
        DrawComponent("Earnings while away", *welcome);
    ImGui::PopItemWidth();
    ImGui::EndChild();
    ImGui::End();
}

void TuningPanel::DrawEconomy(Game& game) {
    if (!ImGui::CollapsingHeader("Economy", ImGuiTreeNodeFlags_DefaultOpen)) return;
    InGameModel& model = game.Model();
    ImGui::Text("Money: $%lld", static_cast<long long>(model.Money().Value()));
    if (ImGui::Button("+$1K")) model.Money().SetValue(SaturatingMath::Add(model.Money().Value(), 1000));
    ImGui::SameLine();
    if (ImGui::Button("+$10K")) model.Money().SetValue(SaturatingMath::Add(model.Money().Value(), 10000));
    ImGui::SameLine();
    if (ImGui::Button("Boost now")) game.Boost();
    ImGui::SameLine();
    ImGui::Text(game.IsBoosting() ? "boosting" : "not boosting");
    ImGui::Text("Last tap at %.2f s (now %.2f s)", game.LastClickedTime(),
                _scene.GetWorld().GetTime().FrameTime());
    // Shown, not edited: a level is what its purchases did (gondolas added, a field opened, its
    // queue, the prices), and a number set here would change the price alone. Add money above and
    // buy on the HUD to reach a level.
    std::string levels;
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        levels += (levels.empty() ? "" : ", ") + std::string(upgrade.label) + " level " +
                  std::to_string(model.Level(upgrade.kind).Value());
    ImGui::TextUnformatted(levels.c_str());
}

void TuningPanel::DrawComponent(const char* title, engine::Component& component) {
    // Comes before the header check and the editor, so the baseline is taken ahead of the first
    // edit, even for a collapsed section.
    Track(component);
    if (!ImGui::CollapsingHeader(title, ImGuiTreeNodeFlags_DefaultOpen)) return;
    // ImGui derives widget IDs from labels; the address keeps equally named fields of two
    // components apart.
    ImGui::PushID(&component);
    ImGuiFieldEditor editor;
    component.Reflect(editor);
    ImGui::PopID();
}

void TuningPanel::Track(engine::Component& component) {
    std::erase_if(_tracked, [](const engine::Ref<engine::Component>& ref) { return !ref; });
    // Called on every drawn frame, so only the first sight of a component may reach the saver.
    if (std::find(_tracked.begin(), _tracked.end(), &component) != _tracked.end()) return;
    _tracked.emplace_back(&component);
    _saver.Track(component.Object().Name(), component);
}

void TuningPanel::Save() {
    // Failure can come as a Result or as an exception. Both end in the status line, so neither
    // breaks off the drawing between Begin and End.
    try {
        const engine::Result<int> written = _saver.Save();
        if (!written) {
            _status = "Save failed: " + written.Error();
            return;
        }
        _status = "Saved " + std::to_string(*written) + " changed value(s) to " + _saver.ScenePath();
    } catch (const std::exception& error) {
        _status = std::string("Save failed: ") + error.what();
    }
}

// The tuning table survives scene loads, so its values are read back from the file by hand; the
// rest comes back with the reload.
void TuningPanel::Revert() {
    try {
        // Read first: if this throws, the baselines and the scene stay as they are and only the
        // status changes.
        const nlohmann::json document = engine::SceneLoader::ReadJsonFile(_saver.ScenePath());
        if (const nlohmann::json* fields = ComponentIn(document, "Parameters");
            fields && Parameters::I(_scene)) {
            engine::JsonFieldReader reader(
                *fields, _saver.ScenePath() + ": Parameters", [](int64_t) { return nullptr; }, true);
            Parameters::I(_scene)->Reflect(reader);
        }
        // Emptied together with _tracked. A component left in _tracked alone would be skipped by
        // Track and have no baseline in the saver.
        _saver.Clear();
        _tracked.clear();
        _scene.RequestReload(false);
        _status = "Reverted to " + _saver.ScenePath();
    } catch (const std::exception& error) {
        _status = std::string("Revert failed: ") + error.what();
    }
}
