#include "Bot.h"

#include <array>
#include <glm/common.hpp>
#include <limits>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ControlButtonsView.h"
#include "game/Game.h"
#include "game/UpgradeTable.h"
#include "game/WelcomeBackView.h"

Bot::Bot(BotKind kind, Game& game, engine::UiSystem& ui, std::optional<uint64_t> tapSeed)
    : _kind(kind), _ui(ui), _world(game.GetWorld()) {
    if (tapSeed) _tapRandom.emplace(*tapSeed);
    Follow(game);
}

void Bot::Follow(Game& next) {
    _game = &next;
    _welcome = next.Object().GetScene().FindObjectOfType<WelcomeBackView>();
}

glm::vec2 Bot::TapPoint() {
    // Without a tap seed: the middle of the screen, above the buttons.
    if (!_tapRandom) return _world.GetScreen().Size() * glm::vec2(0.5f, 0.45f);
    // The engine's output is the same in every standard library, a std distribution's is not: the
    // top 24 bits make a share in [0, 1) exactly. Drawn one per statement, x first.
    auto share = [this] { return static_cast<float>((*_tapRandom)() >> 40) * 0x1p-24f; };
    const float x = share();
    const float y = share();
    return _world.GetScreen().Size() * glm::vec2(x, y);
}

void Bot::BeforeFrame() {
    if (_kind == BotKind::None) return;
    if (_down) {
        _world.GetInput().PointerUp(*_down);
        _down.reset();
        return;
    }
    if (Buys()) {
        if (engine::Button* button = ButtonToPress()) {
            if (auto point = ReachablePoint(*button)) {
                _down = *point;
                _world.GetInput().PointerDown(*_down);
                return;
            }
        }
    }
    if (_world.GetTime().FrameTime() >= _nextTap) {
        _nextTap = _world.GetTime().FrameTime() + TapIntervalSeconds;
        _down = TapPoint();
        _world.GetInput().PointerDown(*_down);
    }
}

bool Bot::Buys() const {
    return _kind == BotKind::Greedy || _kind == BotKind::Saver || _kind == BotKind::Eager;
}

// An upgrade that only makes room for another is worth it to the greedy bot once that one is at its
// maximum (a Merge when the wheel is full); the saver never buys one, the eager bot whenever it can.
bool Bot::Wants(const Game& game, PurchaseKind kind) const {
    const std::optional<PurchaseKind> roomFor = UpgradeTable::Of(kind).makesRoomFor;
    if (!roomFor || _kind == BotKind::Eager) return true;
    return _kind == BotKind::Greedy && game.IsMaxLevel(*roomFor);
}

engine::Button* Bot::ButtonToPress() {
    Game* game = _game.Get();
    ControlButtonsView* view = game ? game->ButtonsView() : nullptr;
    if (!view) return nullptr;
    // Earnings while away are collected first: the popup stands over the upgrade buttons.
    if (WelcomeBackView* welcome = _welcome.Get(); welcome && welcome->IsShown() && welcome->CollectButton())
        return welcome->CollectButton();
    for (PurchaseKind kind : UpgradeTable::GreedyOrder()) {
        if (!Wants(*game, kind)) continue;
        if (engine::Button* button = view->ButtonOf(kind);
            button && button->Interactable() && button->IsActiveAndEnabled())
            return button;
    }
    return nullptr;
}

std::optional<glm::vec2> Bot::ReachablePoint(engine::Button& button) {
    if (_aimed.Get() == &button && _ui.ButtonAt(_aimPoint) == &button) return _aimPoint;
    const double now = _world.GetTime().FrameTime();
    if (_unreachable.Get() == &button && now < _searchAgainAt) return std::nullopt;
    std::optional<glm::vec2> point = ButtonPoint(button);
    if (point) {
        _aimed = &button;
        _aimPoint = *point;
    } else {
        _unreachable = &button;
        _searchAgainAt = now + TapIntervalSeconds;
    }
    return point;
}

std::optional<glm::vec2> Bot::ButtonPoint(engine::Button& button) {
    // Where the button is drawn, as long as a press there reaches it; else a search of the part of
    // the screen it covers.
    auto* rect = button.Object().GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = engine::Canvas::Of(button.Object());
    if (!rect || !canvas) return std::nullopt;
    const std::array<glm::vec3, 4> corners = rect->WorldCorners();
    const auto centre = canvas->WorldToScreenPoint(0.5f * (corners[0] + corners[2]));
    if (centre && !centre->behindCamera && _ui.ButtonAt(centre->position) == &button) return centre->position;
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : corners) {
        const auto point = canvas->WorldToScreenPoint(corner);
        if (!point || point->behindCamera) return std::nullopt;
        low = glm::min(low, point->position);
        high = glm::max(high, point->position);
    }
    return SearchScreenFor(button, glm::max(low, glm::vec2(0.0f)), glm::min(high, _world.GetScreen().Size()));
}

std::optional<glm::vec2> Bot::SearchScreenFor(engine::Button& button, glm::vec2 low, glm::vec2 high) {
    // The way a finger would: the middle of the points that reach the button, on a grid over the
    // part of the screen it covers, finer than a fingertip.
    if (high.x <= low.x || high.y <= low.y) return std::nullopt;
    constexpr int Columns = 9, Rows = 9;
    std::vector<glm::vec2> points;
    points.reserve(Columns * Rows);
    for (int y = 0; y < Rows; ++y)
        for (int x = 0; x < Columns; ++x)
            points.push_back(low + (high - low) * glm::vec2((x + 0.5f) / Columns, (y + 0.5f) / Rows));
    const std::vector<engine::Button*> reached = _ui.ButtonsAt(points);
    glm::vec2 sum(0.0f);
    int hits = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (reached[i] == &button) {
            sum += points[i];
            ++hits;
        }
    if (hits == 0) return std::nullopt;
    glm::vec2 centre = sum / static_cast<float>(hits);
    return _ui.ButtonAt(centre) == &button ? std::optional<glm::vec2>(centre) : std::nullopt;
}
